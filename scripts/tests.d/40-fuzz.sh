# A short run of each fuzz harness under AddressSanitizer and
# UndefinedBehaviorSanitizer (fuzz/run): ORBELIN_FUZZ_SECONDS each, 60 by
# default. The harnesses share the sanitizer tree of the previous stage.
source "$(dirname "$0")/../lib.sh"
"$ORBELIN_ROOT/fuzz/run" "${ORBELIN_FUZZ_SECONDS:-60}"
