# The AddressSanitizer + UndefinedBehaviorSanitizer tree, shared by the
# sanitizer stage of the tests (unit tests, golden scripts) and by fuzz/run
# (the libFuzzer harnesses), so that one build serves both. Source it after
# scripts/lib.sh.
ASAN_TREE="${ORBELIN_ASAN_BUILD:-$ORBELIN_ROOT/build-asan}"

# Configures the tree (clang) and builds the given targets, or everything.
asan_tree_build() {
  ensure_packages clang libclang-rt-dev
  local flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
  CC=clang CXX=clang++ cmake -S "$ORBELIN_ROOT" -B "$ASAN_TREE" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags" \
    -DORBELIN_BUILD_TESTS=ON -DORBELIN_BUILD_TOOLS=ON -DORBELIN_BUILD_FUZZERS=ON -DORBELIN_LIBFUZZER=ON \
    -DORBELIN_BUILD_BENCHMARKS=OFF >/dev/null
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build "$ASAN_TREE" -j "$JOBS" "${targets[@]}"
}

# Sanitizer settings for running anything from the tree: every report fails.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
