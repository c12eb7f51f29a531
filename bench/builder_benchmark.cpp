// Times the builder against hand-written baselines that produce the same bytes.
// Before anything is timed, each case's builder output is compared with its
// baseline's, and the run stops at the first difference.
//
//   orbelin_benchmark [--host=PATH] [benchmark flags]
//
// Cases are named case/variant[/n]: variant "builder" is the builder's run,
// "baseline" the hand-written one, "dispatch" the builder reached late-bound
// by dispatch id. bench/report.py turns the JSON output into the ratio table.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "baseline.hpp"
#include "inputs.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/text.hpp"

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

void Check(const std::string& name, const std::u16string& got, const std::u16string& expected) {
  if (got != expected) Mismatch(name, ToUtf8(got), ToUtf8(expected));
}

// Registers one timed case; run's result is kept alive so nothing is optimised away.
template <typename Run>
void Register(const std::string& name, Run run) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [run](benchmark::State& state) mutable {
                                 for (auto _ : state) {
                                   auto result = run();
                                   benchmark::DoNotOptimize(result);
                                 }
                               })
      ->UseRealTime()
      // The fastest repetition: on a shared machine the others carry the
      // load of other processes.
      ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
      });
}

// ---- The end-to-end example ---------------------------------------------------

// The builder cases run on clsOrbelin ("builder") and on a clsOrbelinEx with
// its defaults ("ex"), which must cost the same.
template <typename Builder = clsOrbelin>
std::u16string BuilderExample(const ExampleInput& in) {
  Builder b;
  b.AddField(in.first_name);
  b.AddField(in.age);
  b.AddTable(in.customers);
  b.AddSimpleWhereClause(in.last_name, in.obrien_value);
  b.AddOrderClause(in.age, in.descending);
  return b.SQL();
}

// The same calls as an automation client makes them: members looked up once
// by name, then invoked by dispatch id with the arguments as Values.
struct DispatchExample {
  explicit DispatchExample(const ExampleInput& in)
      : factory(ClassFactory::Find(u"Orbelin.clsOrbelin")),
        add_field(*GetMemberId(u"AddField")),
        add_table(*GetMemberId(u"AddTable")),
        add_where(*GetMemberId(u"AddSimpleWhereClause")),
        add_order(*GetMemberId(u"AddOrderClause")),
        sql(*GetMemberId(u"SQL")),
        first_name{Value(in.first_name)},
        age{Value(in.age)},
        customers{Value(in.customers)},
        where{Value(in.last_name), in.obrien_value},
        order{Value(in.age), in.descending} {}

  Value Run() {
    auto object = factory->CreateInstance();
    object->Invoke(add_field, kInvokeMethod, first_name);
    object->Invoke(add_field, kInvokeMethod, age);
    object->Invoke(add_table, kInvokeMethod, customers);
    object->Invoke(add_where, kInvokeMethod, where);
    object->Invoke(add_order, kInvokeMethod, order);
    return object->Invoke(sql, kInvokePropertyGet, {});
  }

  const ClassFactory* factory;
  DispId add_field, add_table, add_where, add_order, sql;
  Value first_name[1], age[1], customers[1], where[2], order[2];
};

// The example from UTF-8 texts to a UTF-8 statement, through the UTF-8
// operations, and as a client would do it by hand with the UTF-16 ones: each
// text converted with FromUtf8, the statement with ToUtf8. The operations
// may cost no more than that one conversion each way.
struct Utf8ExampleInput {
  explicit Utf8ExampleInput(const ExampleInput& in)
      : first_name(ToUtf8(in.first_name)),
        age(ToUtf8(in.age)),
        customers(ToUtf8(in.customers)),
        last_name(ToUtf8(in.last_name)),
        obrien_value(in.obrien_value),
        descending(in.descending) {}
  std::string first_name, age, customers, last_name;
  Value obrien_value, descending;
};

std::string Utf8Example(const Utf8ExampleInput& in) {
  clsOrbelin b;
  b.AddField(in.first_name);
  b.AddField(in.age);
  b.AddTable(in.customers);
  b.AddSimpleWhereClause(in.last_name, in.obrien_value);
  b.AddOrderClause(in.age, in.descending);
  return b.SQLUtf8();
}

std::string Utf8ExampleByHand(const Utf8ExampleInput& in) {
  clsOrbelin b;
  b.AddField(FromUtf8(in.first_name));
  b.AddField(FromUtf8(in.age));
  b.AddTable(FromUtf8(in.customers));
  b.AddSimpleWhereClause(FromUtf8(in.last_name), in.obrien_value);
  b.AddOrderClause(FromUtf8(in.age), in.descending);
  return ToUtf8(b.SQL());
}

void RegisterExample() {
  auto in = std::make_shared<ExampleInput>();
  auto dispatch = std::make_shared<DispatchExample>(*in);
  const std::u16string expected = BaselineExample(*in);
  Check("example/builder", BuilderExample(*in), expected);
  Check("example/dispatch", dispatch->Run().text(), expected);
  Check("example/ex", BuilderExample<clsOrbelinEx>(*in), expected);
  Register("example/baseline", [in] { return BaselineExample(*in); });
  Register("example/builder", [in] { return BuilderExample(*in); });
  Register("example/ex", [in] { return BuilderExample<clsOrbelinEx>(*in); });
  Register("example/dispatch", [dispatch] { return dispatch->Run(); });
  auto utf8 = std::make_shared<Utf8ExampleInput>(*in);
  Check("example/utf8", FromUtf8(Utf8Example(*utf8)), expected);
  Check("example/utf8-by-hand", FromUtf8(Utf8ExampleByHand(*utf8)), expected);
  Register("example/utf8", [utf8] { return Utf8Example(*utf8); });
  Register("example/utf8-by-hand", [utf8] { return Utf8ExampleByHand(*utf8); });
}

// ---- Lists ------------------------------------------------------------------------

template <typename Builder = clsOrbelin>
std::u16string BuilderInsert(const InsertInput& in) {
  Builder b;
  b.StatementType(TYPE_INSERT);
  b.AddTable(in.table);
  for (const auto& name : in.names) b.AddField(name);
  for (const auto& value : in.values) b.AddValue(value);
  return b.SQL();
}

template <typename Builder = clsOrbelin>
std::u16string BuilderTables(const TablesInput& in) {
  Builder b;
  for (const auto& name : in.calls) b.AddTable(name);
  return b.SQL();
}

template <typename Builder = clsOrbelin>
std::u16string BuilderConditions(const ConditionsInput& in) {
  Builder b;
  b.AddTable(in.table);
  for (const auto& c : in.conditions) b.AddSimpleWhereClause(c.field, c.value, {}, c.op, c.logic);
  return b.SQL();
}

// A list case: the builder's and the baseline's run over the same input.
template <typename Input, typename Make, typename BuilderRun, typename ExRun, typename BaselineRun>
void RegisterList(const std::string& name, std::size_t n, Make make, BuilderRun builder, ExRun ex,
                  BaselineRun baseline) {
  auto in = std::make_shared<Input>(make(n));
  const std::string suffix = "/" + std::to_string(n);
  Check(name + "/builder" + suffix, builder(*in), baseline(*in));
  Check(name + "/ex" + suffix, ex(*in), baseline(*in));
  Register(name + "/baseline" + suffix, [in, baseline] { return baseline(*in); });
  Register(name + "/builder" + suffix, [in, builder] { return builder(*in); });
  Register(name + "/ex" + suffix, [in, ex] { return ex(*in); });
}

void RegisterTableCount(std::size_t n) {
  auto in = std::make_shared<JoinClauseInput>(MakeJoinClauseInput(n));
  auto b = std::make_shared<clsOrbelin>();
  b->ComplexFromClause(in->clause);
  const std::string suffix = "/" + std::to_string(n);
  const std::int32_t expected = BaselineTableCount(*in);
  if (b->TableCount() != expected || expected != in->distinct_tables) {
    Mismatch("tablecount/builder" + suffix, std::to_string(b->TableCount()),
             std::to_string(expected));
  }
  Register("tablecount/baseline" + suffix, [in] { return BaselineTableCount(*in); });
  Register("tablecount/builder" + suffix, [b] { return b->TableCount(); });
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
  Register("host/baseline" + suffix, [cat_argv] { return RunProcess(cat_argv); });
  Register("host/builder" + suffix, [host_argv] { return RunProcess(host_argv); });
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
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.starts_with("--host=")) {
      host = arg.substr(7);
    } else {
      rest.push_back(argv[i]);
    }
  }
  int rest_count = static_cast<int>(rest.size());
  benchmark::Initialize(&rest_count, rest.data());

  RegisterExample();
  for (std::size_t n : {10, 1000, 32000}) {
    RegisterList<InsertInput>("insert", n, MakeInsertInput, BuilderInsert<orbelin::clsOrbelin>,
                              BuilderInsert<orbelin::clsOrbelinEx>, BaselineInsert);
  }
  for (std::size_t n : {1000, 32000}) {
    RegisterList<TablesInput>("tables", n, MakeTablesInput, BuilderTables<orbelin::clsOrbelin>,
                              BuilderTables<orbelin::clsOrbelinEx>, BaselineTables);
  }
  for (std::size_t n : {1000, 32000}) {
    RegisterList<ConditionsInput>("conditions", n, MakeConditionsInput,
                                  BuilderConditions<orbelin::clsOrbelin>,
                                  BuilderConditions<orbelin::clsOrbelinEx>, BaselineConditions);
  }
  for (std::size_t n : {1000, 30000}) RegisterTableCount(n);
  if (!host.empty()) RegisterHost(host, 10000);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
