# Memory and thread checks:
#  1. the unit, golden and database tests built with clang under
#     AddressSanitizer + UndefinedBehaviorSanitizer and run under ctest (the
#     same tree also holds the fuzzers that the next stage runs);
#  2. the concurrency test built under ThreadSanitizer;
#  3. the host of the release build run under valgrind memcheck over every
#     golden script, the examples, the malformed lines and the command-line
#     checks.
# Any sanitizer or valgrind report fails the stage.
source "$(dirname "$0")/../lib.sh"
source "$ORBELIN_ROOT/scripts/asan_tree.sh"
ensure_packages clang libclang-rt-dev libsqlite3-dev valgrind

echo "--> AddressSanitizer + UndefinedBehaviorSanitizer"
asan_tree_build
ctest --test-dir "$ASAN_TREE" --output-on-failure -j "$JOBS"
echo "AddressSanitizer/UndefinedBehaviorSanitizer: every test ran clean, 0 reports"

echo "--> ThreadSanitizer"
TSAN_TREE="${ORBELIN_TSAN_BUILD:-$ORBELIN_ROOT/build-tsan}"
CC=clang CXX=clang++ cmake -S "$ORBELIN_ROOT" -B "$TSAN_TREE" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-fsanitize=thread" \
  -DORBELIN_BUILD_TESTS=ON -DORBELIN_BUILD_TOOLS=OFF -DORBELIN_BUILD_BENCHMARKS=OFF \
  -DORBELIN_BUILD_FUZZERS=OFF >/dev/null
cmake --build "$TSAN_TREE" -j "$JOBS" --target concurrency_tests
TSAN_OPTIONS="halt_on_error=1 exitcode=66" "$TSAN_TREE/tests/reliability/concurrency_tests"
echo "ThreadSanitizer: 0 reports"

echo "--> valgrind memcheck of the host"
RELEASE_TREE="${ORBELIN_RELEASE_BUILD:-$ORBELIN_ROOT/build}"
host="$RELEASE_TREE/tools/orbelin/orbelin"
if [ ! -x "$host" ]; then
  build_tree "$RELEASE_TREE" -DCMAKE_BUILD_TYPE=Release
fi
work="$ASAN_TREE/valgrind"
rm -rf "$work" && mkdir -p "$work/logs"
# The golden driver runs this in place of the host: the host under memcheck,
# a status of 99 when memcheck reports anything, one log per process.
cat >"$work/host" <<EOF
#!/bin/sh
exec valgrind --tool=memcheck --leak-check=full --show-leak-kinds=all \\
  --errors-for-leak-kinds=definite,indirect,possible --error-exitcode=99 \\
  --log-file="$work/logs/%p.log" "$host" "\$@"
EOF
chmod +x "$work/host"

version=$(sed -n 's/^project(Orbelin VERSION \([0-9.]*\).*/\1/p' "$ORBELIN_ROOT/CMakeLists.txt")
driver="$ORBELIN_ROOT/tests/cli/run_golden.py"
failed=0
{
  for s in "$ORBELIN_ROOT"/tests/cli/*.orb "$ORBELIN_ROOT"/examples/*.orb; do echo "$s"; done
  echo "--malformed $ORBELIN_ROOT/tests/cli/malformed_lines.txt"
  echo "--command-line $version"
} | xargs -P "$JOBS" -I{} sh -c "python3 '$driver' '$work/host' {} >'$work/\$\$.out' 2>&1 || { cat '$work/\$\$.out'; exit 1; }" \
  || failed=1
python3 "$ORBELIN_ROOT/tests/cli/command_line_cases.py" "$work/host" \
  "$RELEASE_TREE/tools/orbelin/orbelin.1" || failed=1

runs=$(find "$work/logs" -name '*.log' | wc -l)
reports=$(cat "$work"/logs/*.log | sed -n 's/.*ERROR SUMMARY: \([0-9]*\) errors.*/\1/p' |
  awk '{ n += $1 } END { print n + 0 }')
echo "valgrind memcheck: $runs runs of the host, $reports reports"
if [ "$reports" -ne 0 ]; then
  grep -l 'ERROR SUMMARY: [1-9]' "$work"/logs/*.log | head -3 | xargs cat
  failed=1
fi
[ "$failed" -eq 0 ]
