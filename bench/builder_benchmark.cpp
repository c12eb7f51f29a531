// Times the builder against hand-written baselines that produce the same bytes
// (the cases of cases.hpp, and the host as a whole process). Before anything
// is timed, each case's builder output is compared with its baseline's, and
// the run stops at the first difference.
//
//   orbelin_benchmark [--host=PATH] [--cases=REGEX] [benchmark flags]
//
// --cases chooses the cases to make at all (std::regex_search on their
// names; all by default): a case of the "once_" families is meant to run in a
// process of its own, so that its page faults are its own, and bench/run runs
// it so.
//
// bench/report.py turns the JSON output into the ratio table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "baseline.hpp"
#include "cases.hpp"
#include "inputs.hpp"
#include "other_work.hpp"

extern char** environ;

namespace orbelin::bench {
namespace {

[[noreturn]] void Mismatch(const std::string& name, const std::string& got,
                           const std::string& expected) {
  std::fprintf(stderr,
               "%s: the builder's output differs from the baseline's\n  builder:  %.300s\n"
               "  baseline: %.300s\n",
               name.c_str(), got.c_str(), expected.c_str());
  std::abort();
}

// The fastest repetition: on a shared machine the others carry the load of
// other processes.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// Registers one case timed over the benchmark's own loop, which keeps the
// allocator warm: each statement finds the memory the one before it freed.
void RegisterWarm(const Case& c) {
  benchmark::RegisterBenchmark(c.name.c_str(),
                               [run = c.run](benchmark::State& state) {
                                 for (auto _ : state) run();
                               })
      ->UseRealTime()
      ->ComputeStatistics("min", Fastest);
}

// Registers one case run as a program runs it: other work between the
// statements, each statement timed on its own, and the page faults taken
// while making it counted ("faults", per statement).
void RegisterOnce(const Case& c) {
  benchmark::RegisterBenchmark(
      c.name.c_str(),
      [run = c.run](benchmark::State& state) {
        static OtherWork other_work;
        std::int64_t faults = 0;
        for (auto _ : state) {
          other_work.Run();
          const std::int64_t faults_before = MinorFaults();
          const auto start = std::chrono::steady_clock::now();
          run();
          const auto end = std::chrono::steady_clock::now();
          faults += MinorFaults() - faults_before;
          state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        }
        state.counters["faults"] =
            benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
      })
      ->UseManualTime()
      ->ComputeStatistics("min", Fastest);
}

// ---- The host, as a whole process ------------------------------------------------

// Runs argv with standard input from /dev/null and returns what it writes to
// standard output.
std::string RunProcess(const std::vector<std::string>& argv) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) std::abort();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    std::fprintf(stderr, "cannot run %s\n", args[0]);
    std::abort();
  }
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  std::string out;
  char buf[65536];
  for (ssize_t got; (got = read(pipe_fds[0], buf, sizeof buf)) > 0;) out.append(buf, got);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return out;
}

// The host runs a script of `lines` lines; the baseline is a process that
// writes the same bytes (cat of the expected output), which is the least a
// shell user waits for.
void RegisterHost(const std::string& host, std::size_t lines) {
  const HostScript script = MakeHostScript(lines);
  const auto dir =
      std::filesystem::temp_directory_path() / ("orbelin-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string script_path = dir / "script.orb";
  const std::string expected_path = dir / "expected.txt";
  const std::string expected = BaselineHostOutput(lines);
  std::ofstream(script_path, std::ios::binary) << script.script;
  std::ofstream(expected_path, std::ios::binary) << expected;
  const std::string suffix = "/" + std::to_string(script.lines);
  const std::vector<std::string> host_argv = {host, script_path};
  const std::vector<std::string> cat_argv = {"/bin/cat", expected_path};
  const std::string got = RunProcess(host_argv);
  if (got != expected) Mismatch("host/builder" + suffix, got, expected);
  if (RunProcess(cat_argv) != expected) Mismatch("host/baseline" + suffix, "?", expected);
  RegisterWarm({"host/baseline" + suffix, [cat_argv] { RunProcess(cat_argv); }});
  RegisterWarm({"host/builder" + suffix, [host_argv] { RunProcess(host_argv); }});
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(
        std::filesystem::temp_directory_path() / ("orbelin-bench-" + std::to_string(getpid())),
        ignored);
  });
}

}  // namespace
}  // namespace orbelin::bench

int main(int argc, char** argv) {
  using namespace orbelin::bench;
  std::string host;
#ifdef ORBELIN_HOST_PATH
  host = ORBELIN_HOST_PATH;
#endif
  std::string wanted;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with("--host=")) {
      host = arg.substr(7);
    } else if (arg.starts_with("--cases=")) {
      wanted = arg.substr(8);
    } else {
      rest.push_back(argv[i]);
    }
  }
  int rest_count = static_cast<int>(rest.size());
  benchmark::Initialize(&rest_count, rest.data());

  const std::regex wanted_names(wanted);
  for (const Case& c : MakeCases(wanted_names)) {
    if (RunsOnce(c.name)) {
      RegisterOnce(c);
    } else {
      RegisterWarm(c);
    }
  }
  if (!host.empty() && std::regex_search("host/builder", wanted_names)) RegisterHost(host, 10000);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
