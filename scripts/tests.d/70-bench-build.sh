# Builds the benchmarks and runs each case once, briefly, to prove that they
# run, that every builder output matches its baseline's bytes (the benchmark
# aborts otherwise) and that the memory case works. Timings are not judged
# here; bench/run prints them. The Release tree of the unit stage is reused
# (BENCH_BUILD chooses another), so only the benchmarks are compiled anew.
source "$(dirname "$0")/../lib.sh"
ensure_packages libbenchmark-dev
dir="${BENCH_BUILD:-$ORBELIN_ROOT/build}"
build_tree "$dir" -DCMAKE_BUILD_TYPE=Release -DORBELIN_BUILD_BENCHMARKS=ON -DORBELIN_BUILD_TOOLS=ON
"$dir/bench/orbelin_memory_benchmark" >/dev/null
"$dir/bench/orbelin_benchmark" --benchmark_min_time=0.001 >/dev/null 2>"$dir/bench-log" ||
  { cat "$dir/bench-log"; exit 1; }
# The fixed-count driver of bench/instructions, natively and once per case.
"$dir/bench/orbelin_counted" '' 1 >/dev/null
