# Checks the ABI of liborbelin.so.1: the shared library, built with debug
# information in a tree of its own (ORBELIN_ABI_BUILD_DIR, default
# build-abi), against the baseline committed in abi/ (abidiff, Debian's
# abigail-tools). Any change to an exported function or to a type it reaches
# (a class's size or layout among them) fails; added functions do not.
#
#   bash scripts/tests.d/22-abi.sh --update   writes the baseline anew, for
#                                             an intended change that comes
#                                             with a new SOVERSION (README, ABI)
#
# The baseline describes the library as this toolchain (Debian 12's GCC and
# libstdc++) builds it.
source "$(dirname "$0")/../lib.sh"
ensure_packages abigail-tools xz-utils
dir="${ORBELIN_ABI_BUILD_DIR:-$ORBELIN_ROOT/build-abi}"
baseline="$ORBELIN_ROOT/abi/liborbelin.so.1.abi.xz"

cmake -S "$ORBELIN_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_SHARED_LIBS=ON -DORBELIN_BUILD_TESTS=OFF -DORBELIN_BUILD_TOOLS=OFF \
  -DORBELIN_BUILD_BENCHMARKS=OFF -DORBELIN_BUILD_FUZZERS=OFF >/dev/null
cmake --build "$dir" -j "$JOBS" --target orbelin >/dev/null
library="$dir/src/liborbelin.so.1"

if [ "${1:-}" = --update ]; then
  mkdir -p "$(dirname "$baseline")"
  abidw --drop-undefined-syms --no-show-locs --no-corpus-path --type-id-style hash \
    "$library" | xz -9 >"$baseline"
  echo "wrote $baseline"
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
xz -dc "$baseline" >"$work/baseline.abi"
status=0
abidiff --no-added-syms "$work/baseline.abi" "$library" >"$work/report" || status=$?
if [ "$status" -ne 0 ]; then
  head -80 "$work/report"
  echo "liborbelin.so.1's ABI differs from abi/liborbelin.so.1.abi.xz (abidiff status $status)."
  echo "An intended change needs a new SOVERSION and the baseline written anew:"
  echo "  bash scripts/tests.d/22-abi.sh --update"
  exit 1
fi
echo "ABI of liborbelin.so.1 as in the baseline"
