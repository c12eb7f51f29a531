// The benchmark cases: the builder's runs of each workload beside the
// hand-written baselines that give the same bytes, grouped by input.
#include "cases.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "baseline.hpp"
#include "inputs.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/text.hpp"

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

// Keeps a result from being optimised away without reading it.
template <typename T>
void Keep(const T& result) {
  asm volatile("" : : "r"(&result) : "memory");
}

// A case that makes its result with make() and destroys it.
template <typename Make>
Case MakeCase(std::string name, Make make) {
  return {std::move(name), [make]() mutable {
            auto result = make();
            Keep(result);
          }};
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

// The calls of the "call" cases, with the caller's texts and numbers passed
// straight to the members: the README example, and the conditions of a
// ConditionsInput.
template <typename B>
void ExampleCalls(B& b, const ExampleInput& in) {
  b.AddField(in.first_name);
  b.AddField(in.age);
  b.AddTable(in.customers);
  b.AddSimpleWhereClause(in.last_name, in.obrien);
  b.AddOrderClause(in.age, true);
}
template <typename B>
void ConditionCallsInCall(B& b, const ConditionsInput& in) {
  for (const auto& c : in.conditions) {
    if (c.is_text) {
      b.AddSimpleWhereClause(c.field, c.text, {}, c.op, c.logic);
    } else {
      b.AddSimpleWhereClause(c.field, c.number, {}, c.op, c.logic);
    }
  }
}

// The same statement as a caller holding strings writes it: the condition's
// value and the sort order made in the call from the caller's own text and
// flag ("call"), where the builder case reads Values made beforehand.
template <typename Builder = clsOrbelin>
std::u16string BuilderExampleInCall(const ExampleInput& in) {
  Builder b;
  ExampleCalls(b, in);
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

CaseGroup ExampleGroup() {
  return {{"example/baseline", "example/builder", "example/call", "example/ex", "example/dispatch",
           "example/utf8", "example/utf8-by-hand"},
          [] {
            auto in = std::make_shared<ExampleInput>();
            auto dispatch = std::make_shared<DispatchExample>(*in);
            auto utf8 = std::make_shared<Utf8ExampleInput>(*in);
            const std::u16string expected = BaselineExample(*in);
            Check("example/builder", BuilderExample(*in), expected);
            Check("example/call", BuilderExampleInCall(*in), expected);
            Check("example/ex", BuilderExample<clsOrbelinEx>(*in), expected);
            Check("example/dispatch", dispatch->Run().text(), expected);
            Check("example/utf8", FromUtf8(Utf8Example(*utf8)), expected);
            Check("example/utf8-by-hand", FromUtf8(Utf8ExampleByHand(*utf8)), expected);
            return std::vector<Case>{
                MakeCase("example/baseline", [in] { return BaselineExample(*in); }),
                MakeCase("example/builder", [in] { return BuilderExample(*in); }),
                MakeCase("example/call", [in] { return BuilderExampleInCall(*in); }),
                MakeCase("example/ex", [in] { return BuilderExample<clsOrbelinEx>(*in); }),
                MakeCase("example/dispatch", [dispatch] { return dispatch->Run(); }),
                MakeCase("example/utf8", [utf8] { return Utf8Example(*utf8); }),
                MakeCase("example/utf8-by-hand", [utf8] { return Utf8ExampleByHand(*utf8); })};
          }};
}

// ---- The bound form ----------------------------------------------------------------

// The statements of the "call" cases on a clsOrbelinEx, read as a caller that
// binds parameters reads them (Build: the text with placeholders and the
// parameters). They are set against clsOrbelin's literal SQL() of the same
// calls.
using Bound = Statement;

Bound ReadBound(const clsOrbelinEx& b) { return b.Build(); }

Bound BoundExample(const ExampleInput& in) {
  clsOrbelinEx b;
  ExampleCalls(b, in);
  return ReadBound(b);
}

Bound BoundInsert(const InsertInput& in) {
  clsOrbelinEx b;
  b.StatementType(TYPE_INSERT);
  b.AddTable(in.table);
  for (const auto& name : in.names) b.AddField(name);
  for (const auto& text : in.texts) b.AddValue(text);
  return ReadBound(b);
}

Bound BoundConditions(const ConditionsInput& in) {
  clsOrbelinEx b;
  b.AddTable(in.table);
  ConditionCallsInCall(b, in);
  return ReadBound(b);
}

// A bound case: every entry's value is a parameter, so the parameters are
// counted to check the case.
template <typename Input>
CaseGroup BoundGroup(const std::string& name, Input (*make_input)(std::size_t), std::size_t n,
                     Bound (*run)(const Input&), std::size_t parameters) {
  return {{name}, [=] {
            auto in = std::make_shared<Input>(make_input(n));
            const Bound bound = run(*in);
            if (bound.parameters.size() != parameters) {
              Mismatch(
                  name,
                  std::to_string(bound.parameters.size()) + " parameters in " + ToUtf8(bound.text),
                  std::to_string(parameters));
            }
            return std::vector<Case>{MakeCase(name, [in, run] { return run(*in); })};
          }};
}

// ---- Engine profiles ----------------------------------------------------------------

// The engines by number, as the case names give them.
constexpr struct {
  const char* name;
  ENGINE_TYPE engine;
} kEngineCases[] = {
    {"generic", ENGINE_GENERIC},       {"access-dao", ENGINE_ACCESS_DAO},
    {"access-ado", ENGINE_ACCESS_ADO}, {"sqlserver", ENGINE_SQLSERVER},
    {"postgresql", ENGINE_POSTGRESQL}, {"mysql", ENGINE_MYSQL},
    {"sqlite", ENGINE_SQLITE},
};

// The conditions' calls as a DELETE: every engine profile writes them, and
// PostgreSQL's bound form is set against clsOrbelin's literal DELETE of the
// same calls.
template <typename B>
void DeleteCalls(B& b, const ConditionsInput& in) {
  b.StatementType(TYPE_DELETE);
  b.AddTable(in.table);
  ConditionCallsInCall(b, in);
}

CaseGroup EngineGroup() {
  constexpr std::size_t n = 1000;
  std::vector<std::string> names = {"pgdelete/builder/1000", "pgdelete/bound/1000"};
  for (const auto& e : kEngineCases) {
    names.push_back(std::string("engine_example/") + e.name);
    names.push_back(std::string("engine_delete/") + e.name + "/1000");
  }
  return {
      names, [] {
        auto example = std::make_shared<ExampleInput>();
        auto del = std::make_shared<ConditionsInput>(MakeConditionsInput(n));
        std::vector<Case> cases;
        cases.push_back(MakeCase("pgdelete/builder/1000", [del] {
          clsOrbelin b;
          DeleteCalls(b, *del);
          return b.SQL();
        }));
        cases.push_back(MakeCase("pgdelete/bound/1000", [del] {
          clsOrbelinEx b;
          b.Engine(ENGINE_POSTGRESQL);
          DeleteCalls(b, *del);
          return b.Build();
        }));
        for (const auto& e : kEngineCases) {
          const ENGINE_TYPE engine = e.engine;
          cases.push_back(MakeCase(std::string("engine_example/") + e.name, [example, engine] {
            clsOrbelinEx b;
            b.Engine(engine);
            ExampleCalls(b, *example);
            return b.SQL();
          }));
          cases.push_back(MakeCase(std::string("engine_delete/") + e.name + "/1000", [del, engine] {
            clsOrbelinEx b;
            b.Engine(engine);
            DeleteCalls(b, *del);
            return b.SQL();
          }));
        }
        return cases;
      }};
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

// The value of each entry made in the call from the caller's text or number.
std::u16string BuilderInsertInCall(const InsertInput& in) {
  clsOrbelin b;
  b.StatementType(TYPE_INSERT);
  b.AddTable(in.table);
  for (const auto& name : in.names) b.AddField(name);
  for (const auto& text : in.texts) b.AddValue(text);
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

std::u16string BuilderConditionsInCall(const ConditionsInput& in) {
  clsOrbelin b;
  b.AddTable(in.table);
  ConditionCallsInCall(b, in);
  return b.SQL();
}

// One run of a list case over its input.
template <typename Input>
using ListRun = std::u16string (*)(const Input&);

template <typename Input>
struct ListVariant {
  std::string variant;  // "builder", "call", "ex", a second baseline
  ListRun<Input> run;
};

// A list case of n entries: the baseline's run and each variant's over the
// same input, every variant checked against the baseline's bytes.
template <typename Input>
CaseGroup ListGroup(const std::string& family, std::size_t n, Input (*make_input)(std::size_t),
                    ListRun<Input> baseline, std::vector<ListVariant<Input>> variants) {
  const std::string suffix = "/" + std::to_string(n);
  auto name_of = [=](const std::string& variant) { return family + "/" + variant + suffix; };
  std::vector<std::string> names{name_of("baseline")};
  for (const auto& v : variants) names.push_back(name_of(v.variant));
  return {names, [=] {
            auto in = std::make_shared<Input>(make_input(n));
            const std::u16string expected = baseline(*in);
            std::vector<Case> cases{
                MakeCase(name_of("baseline"), [in, baseline] { return baseline(*in); })};
            for (const auto& v : variants) {
              Check(name_of(v.variant), v.run(*in), expected);
              cases.push_back(MakeCase(name_of(v.variant), [in, run = v.run] { return run(*in); }));
            }
            return cases;
          }};
}

CaseGroup TableCountGroup(std::size_t n) {
  const std::string suffix = "/" + std::to_string(n);
  return {{"tablecount/baseline" + suffix, "tablecount/builder" + suffix}, [n, suffix] {
            auto in = std::make_shared<JoinClauseInput>(MakeJoinClauseInput(n));
            auto b = std::make_shared<clsOrbelin>();
            b->ComplexFromClause(in->clause);
            const std::int32_t expected = BaselineTableCount(*in);
            if (b->TableCount() != expected || expected != in->distinct_tables) {
              Mismatch("tablecount/builder" + suffix, std::to_string(b->TableCount()),
                       std::to_string(expected));
            }
            return std::vector<Case>{
                MakeCase("tablecount/baseline" + suffix, [in] { return BaselineTableCount(*in); }),
                MakeCase("tablecount/builder" + suffix, [b] { return b->TableCount(); })};
          }};
}

}  // namespace

bool RunsOnce(const std::string& name) { return name.starts_with("once_"); }

std::vector<Case> MakeCases(const std::regex& wanted) {
  auto is_wanted = [&](const std::string& name) { return std::regex_search(name, wanted); };
  std::vector<Case> cases;
  for (const CaseGroup& group : AllCaseGroups()) {
    if (std::none_of(group.names.begin(), group.names.end(), is_wanted)) continue;
    for (Case& c : group.make()) {
      if (is_wanted(c.name)) cases.push_back(std::move(c));
    }
  }
  return cases;
}

std::vector<CaseGroup> AllCaseGroups() {
  std::vector<CaseGroup> groups{ExampleGroup()};
  // "builder" reads Values made before the statement, "call" makes them in
  // the call as a caller holding strings does; the tables have no Values,
  // and their "dedup-baseline" drops repeated names as the builder must.
  for (std::size_t n : {10, 1000, 10000, 32000}) {
    groups.push_back(ListGroup<InsertInput>("insert", n, MakeInsertInput, BaselineInsert,
                                            {{"builder", BuilderInsert<>},
                                             {"call", BuilderInsertInCall},
                                             {"ex", BuilderInsert<clsOrbelinEx>}}));
  }
  for (std::size_t n : {1000, 10000, 32000}) {
    groups.push_back(ListGroup<TablesInput>("tables", n, MakeTablesInput, BaselineTables,
                                            {{"dedup-baseline", BaselineTablesDeduplicated},
                                             {"builder", BuilderTables<>},
                                             {"ex", BuilderTables<clsOrbelinEx>}}));
  }
  for (std::size_t n : {1000, 10000, 32000}) {
    groups.push_back(ListGroup<ConditionsInput>("conditions", n, MakeConditionsInput,
                                                BaselineConditions,
                                                {{"builder", BuilderConditions<>},
                                                 {"call", BuilderConditionsInCall},
                                                 {"ex", BuilderConditions<clsOrbelinEx>}}));
  }
  for (std::size_t n : {1000, 30000}) groups.push_back(TableCountGroup(n));
  // The bound form of the "call" cases of the example, INSERT and conditions.
  groups.push_back(BoundGroup<ExampleInput>(
      "example/bound", [](std::size_t) { return ExampleInput(); }, 0, BoundExample, 1));
  for (std::size_t n : {1000, 10000}) {
    const std::string suffix = "/" + std::to_string(n);
    groups.push_back(
        BoundGroup<InsertInput>("insert/bound" + suffix, MakeInsertInput, n, BoundInsert, n));
    groups.push_back(BoundGroup<ConditionsInput>("conditions/bound" + suffix, MakeConditionsInput,
                                                 n, BoundConditions, n));
  }
  // Each engine profile's literal SQL of the same calls, and PostgreSQL's
  // bound DELETE against clsOrbelin's literal one.
  groups.push_back(EngineGroup());
  // The same statements made as a program makes them, one builder per
  // statement with other work in between.
  for (std::size_t n : {1000, 10000, 32000}) {
    groups.push_back(ListGroup<InsertInput>("once_insert", n, MakeInsertInput, BaselineInsert,
                                            {{"builder", BuilderInsert<>}}));
    groups.push_back(ListGroup<ConditionsInput>("once_conditions", n, MakeConditionsInput,
                                                BaselineConditions,
                                                {{"builder", BuilderConditions<>}}));
    groups.push_back(ListGroup<TablesInput>("once_tables", n, MakeTablesInput, BaselineTables,
                                            {{"builder", BuilderTables<>}}));
  }
  return groups;
}

}  // namespace orbelin::bench
