// Runs benchmark cases a fixed number of times, for counting their
// instructions under callgrind (bench/instructions does):
//
//   orbelin_counted --list                 the names of all cases
//   orbelin_counted REGEX ITERATIONS       runs each case whose name REGEX finds
//
// and prints, per case, its name, ITERATIONS and the minor page faults per
// counted statement (meaningful when run natively, not under valgrind).
//
// Each case runs twice first, so that the counted runs find the allocator and
// the dynamic linker settled; then each of its ITERATIONS statements runs
// inside orbelin_bench_counted, the one function callgrind is told to count
// (--toggle-collect=orbelin_bench_counted). The other work between the
// statements of a "once_" case runs outside it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <regex>
#include <string>

#include "cases.hpp"
#include "other_work.hpp"

extern "C" __attribute__((noinline)) void orbelin_bench_counted(const std::function<void()>& run) {
  run();
}

int main(int argc, char** argv) {
  using namespace orbelin::bench;
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const CaseGroup& group : AllCaseGroups()) {
      for (const std::string& name : group.names) std::printf("%s\n", name.c_str());
    }
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s --list | REGEX ITERATIONS\n", argv[0]);
    return 2;
  }
  try {
    const std::regex wanted(argv[1]);
    const long iterations = std::stol(argv[2]);
    OtherWork other_work;
    for (const Case& c : MakeCases(wanted)) {
      const bool once = RunsOnce(c.name);
      for (int k = 0; k < 2; ++k) {
        if (once) other_work.Run();
        c.run();
      }
      std::int64_t faults = 0;
      for (long k = 0; k < iterations; ++k) {
        if (once) other_work.Run();
        const std::int64_t faults_before = MinorFaults();
        orbelin_bench_counted(c.run);
        faults += MinorFaults() - faults_before;
      }
      std::printf("%s %ld %.1f\n", c.name.c_str(), iterations,
                  iterations > 0 ? static_cast<double>(faults) / iterations : 0.0);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 2;
  }
  return 0;
}
