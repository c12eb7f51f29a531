# Builds the library, host and tests in Release and runs them under ctest.
source "$(dirname "$0")/../lib.sh"
build_tree "$ORBELIN_ROOT/build" -DCMAKE_BUILD_TYPE=Release
ctest --test-dir "$ORBELIN_ROOT/build" --output-on-failure -j "$JOBS"
