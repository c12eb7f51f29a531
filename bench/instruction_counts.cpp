// Runs one benchmark case a fixed number of times, for instruction counts
// under callgrind, where the timed benchmark's own loop would blur them:
//
//   orbelin_instruction_counts CASE RUNS      e.g. conditions/ex/1000 20
//
// The runs happen inside RunMeasured alone, so that callgrind started with
// --toggle-collect=RunMeasured counts them and not the making of the inputs;
// bench/count runs every case so and prints instructions per run.
// CASE is example, insert/N, tables/N or conditions/N with a variant
// (builder, ex or baseline) after the first part: insert/ex/1000. The driver
// also builds against a tree without clsOrbelinEx, to count a commit from
// before it; the ex variants then do not exist.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "baseline.hpp"
#include "inputs.hpp"
#include "orbelin/builder.hpp"
#if __has_include("orbelin/builder_ex.hpp")
#include "orbelin/builder_ex.hpp"
#define ORBELIN_COUNTS_EX 1
#endif

namespace orbelin::bench {
namespace {

template <typename Builder>
std::u16string Example(const ExampleInput& in) {
  Builder b;
  b.AddField(in.first_name);
  b.AddField(in.age);
  b.AddTable(in.customers);
  b.AddSimpleWhereClause(in.last_name, in.obrien_value);
  b.AddOrderClause(in.age, in.descending);
  return b.SQL();
}

template <typename Builder>
std::u16string Insert(const InsertInput& in) {
  Builder b;
  b.StatementType(TYPE_INSERT);
  b.AddTable(in.table);
  for (const auto& name : in.names) b.AddField(name);
  for (const auto& value : in.values) b.AddValue(value);
  return b.SQL();
}

template <typename Builder>
std::u16string Tables(const TablesInput& in) {
  Builder b;
  for (const auto& name : in.calls) b.AddTable(name);
  return b.SQL();
}

template <typename Builder>
std::u16string Conditions(const ConditionsInput& in) {
  Builder b;
  b.AddTable(in.table);
  for (const auto& c : in.conditions) b.AddSimpleWhereClause(c.field, c.value, {}, c.op, c.logic);
  return b.SQL();
}

// The three variants of a case over one input.
template <typename Input>
std::function<std::u16string()> Pick(const std::string& variant, const Input& in,
                                     std::u16string (*builder)(const Input&),
                                     [[maybe_unused]] std::u16string (*ex)(const Input&),
                                     std::u16string (*baseline)(const Input&)) {
  if (variant == "builder") return [&in, builder] { return builder(in); };
  if (variant == "baseline") return [&in, baseline] { return baseline(in); };
#ifdef ORBELIN_COUNTS_EX
  if (variant == "ex") return [&in, ex] { return ex(in); };
#endif
  return nullptr;
}

// Kept out of line under this name for --toggle-collect.
[[gnu::noinline]] std::size_t RunMeasured(const std::function<std::u16string()>& run, int runs) {
  std::size_t length = 0;
  for (int i = 0; i < runs; ++i) length += run().size();
  return length;
}

}  // namespace
}  // namespace orbelin::bench

int main(int argc, char** argv) {
  using namespace orbelin::bench;
  using orbelin::clsOrbelin;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CASE RUNS (e.g. conditions/ex/1000 20)\n", argv[0]);
    return 2;
  }
  const std::string name = argv[1];
  const int runs = std::atoi(argv[2]);
  const std::size_t first = name.find('/');
  const std::size_t second = name.find('/', first == std::string::npos ? first : first + 1);
  const std::string family = name.substr(0, first);
  const std::string variant =
      first == std::string::npos
          ? std::string()
          : name.substr(first + 1,
                        second == std::string::npos ? std::string::npos : second - first - 1);
  const std::size_t n = second == std::string::npos ? 0 : std::stoul(name.substr(second + 1));

#ifdef ORBELIN_COUNTS_EX
  using Ex = orbelin::clsOrbelinEx;
#else
  using Ex = clsOrbelin;
#endif
  const ExampleInput example;
  const InsertInput insert = MakeInsertInput(n);
  const TablesInput tables = MakeTablesInput(n);
  const ConditionsInput conditions = MakeConditionsInput(n);
  std::function<std::u16string()> run;
  if (family == "example") {
    run = Pick<ExampleInput>(variant, example, Example<clsOrbelin>, Example<Ex>, BaselineExample);
  } else if (family == "insert") {
    run = Pick<InsertInput>(variant, insert, Insert<clsOrbelin>, Insert<Ex>, BaselineInsert);
  } else if (family == "tables") {
    run = Pick<TablesInput>(variant, tables, Tables<clsOrbelin>, Tables<Ex>, BaselineTables);
  } else if (family == "conditions") {
    run = Pick<ConditionsInput>(variant, conditions, Conditions<clsOrbelin>, Conditions<Ex>,
                                BaselineConditions);
  }
  if (!run || runs <= 0) {
    std::fprintf(stderr, "%s: no such case, or no runs\n", name.c_str());
    return 2;
  }
  std::printf("%zu\n", RunMeasured(run, runs));
  return 0;
}
