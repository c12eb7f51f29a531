#!/bin/bash -eu
# Builds every fuzz harness into $OUT for ClusterFuzzLite and OSS-Fuzz, each
# with its seed corpus (NAME_seed_corpus.zip) and options (NAME.options: the
# input length, and the host harness's dictionary beside it). The services
# set CC, CXX, CFLAGS, CXXFLAGS (their sanitizer and coverage flags),
# LIB_FUZZING_ENGINE, OUT and SRC; the sources are in $SRC/orbelin.
#
# The test command runs it locally with the same variables (stage 40).
root="${ORBELIN_SOURCE:-$SRC/orbelin}"
build="${WORK:-$OUT/../work}/orbelin-build"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
  -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_CXX_FLAGS="$CXXFLAGS" \
  -DORBELIN_FUZZING_ENGINE="$LIB_FUZZING_ENGINE" \
  -DORBELIN_BUILD_TESTS=OFF -DORBELIN_BUILD_BENCHMARKS=OFF -DORBELIN_BUILD_TOOLS=ON \
  -DORBELIN_BUILD_FUZZERS=OFF -DORBELIN_INSTALL=OFF
cmake --build "$build" -j "${ORBELIN_BUILD_JOBS:-$(nproc)}" --target builder_fuzzer builder_limits_fuzzer host_fuzzer

# A folder's files as a zip, without the zip program.
zip_folder() {
  python3 - "$1" "$2" <<'PY'
import os, sys, zipfile
out, folder = sys.argv[1], sys.argv[2]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
    for base, _, names in sorted(os.walk(folder)):
        for name in sorted(names):
            z.write(os.path.join(base, name), name)
PY
}

for name in builder builder_limits host; do
  cp "$build/fuzz/${name}_fuzzer" "$OUT/"
done
zip_folder "$OUT/builder_fuzzer_seed_corpus.zip" "$root/fuzz/corpus/builder"
cp "$OUT/builder_fuzzer_seed_corpus.zip" "$OUT/builder_limits_fuzzer_seed_corpus.zip"
# The host harness also starts from the golden call scripts and the examples.
host_seeds="$build/host-seeds"
rm -rf "$host_seeds" && mkdir -p "$host_seeds"
cp "$root"/fuzz/corpus/host/* "$root"/tests/cli/*.orb "$root"/examples/*.orb "$host_seeds"/
zip_folder "$OUT/host_fuzzer_seed_corpus.zip" "$host_seeds"
cp "$root/fuzz/host.dict" "$OUT/host_fuzzer.dict"
printf '[libfuzzer]\nmax_len = 4096\n' > "$OUT/builder_fuzzer.options"
cp "$OUT/builder_fuzzer.options" "$OUT/builder_limits_fuzzer.options"
printf '[libfuzzer]\nmax_len = 4096\ndict = host_fuzzer.dict\n' > "$OUT/host_fuzzer.options"
