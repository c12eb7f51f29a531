# Runs .clusterfuzzlite/build.sh as ClusterFuzzLite and OSS-Fuzz run it (clang,
# AddressSanitizer, their variables set) into a folder of the build tree, then
# checks that $OUT holds every harness with its seed corpus and options and
# that each harness runs through its seeds. Sourced by stage 40.
check_fuzz_service_build() {
  local base="$ORBELIN_ROOT/build-fuzz-service"
  rm -rf "$base/out" "$base/seeds"
  mkdir -p "$base/out" "$base/src" "$base/work" "$base/seeds"
  ln -sfn "$ORBELIN_ROOT" "$base/src/orbelin"
  local flags="-O1 -fno-omit-frame-pointer -gline-tables-only -fsanitize=address"
  flags+=" -fsanitize-address-use-after-scope -fsanitize=fuzzer-no-link"
  CC=clang CXX=clang++ CFLAGS="$flags" CXXFLAGS="$flags" LIB_FUZZING_ENGINE=-fsanitize=fuzzer \
    OUT="$base/out" SRC="$base/src" WORK="$base/work" ORBELIN_BUILD_JOBS="$JOBS" bash "$ORBELIN_ROOT/.clusterfuzzlite/build.sh" >"$base/build.log" 2>&1 ||
    { tail -40 "$base/build.log"; echo "fuzz service build: FAILED"; return 1; }
  local h
  for h in builder builder_limits host; do
    for f in "${h}_fuzzer" "${h}_fuzzer_seed_corpus.zip" "${h}_fuzzer.options"; do
      [ -s "$base/out/$f" ] || { echo "fuzz service build: \$OUT has no $f"; return 1; }
    done
    python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
      "$base/out/${h}_fuzzer_seed_corpus.zip" "$base/seeds/$h"
    local extra=()
    [ "$h" = host ] && extra=(-dict="$base/out/host_fuzzer.dict")
    "$base/out/${h}_fuzzer" -runs=0 -max_len=4096 "${extra[@]}" "$base/seeds/$h" >"$base/$h.log" 2>&1 ||
      { tail -30 "$base/$h.log"; echo "fuzz service build: $h fails on its seeds"; return 1; }
    echo "fuzz service build: ${h}_fuzzer ran its $(ls "$base/seeds/$h" | wc -l) seeds"
  done
}
