# A short run of each fuzz harness under AddressSanitizer and
# UndefinedBehaviorSanitizer (fuzz/run): ORBELIN_FUZZ_SECONDS each, 60 by
# default. The harnesses share the sanitizer tree of the previous stage.
# Then the fuzzing services' build script, run as they run it.
source "$(dirname "$0")/../lib.sh"
source "$ORBELIN_ROOT/scripts/fuzz_service_check.sh"
"$ORBELIN_ROOT/fuzz/run" "${ORBELIN_FUZZ_SECONDS:-60}"
check_fuzz_service_build
