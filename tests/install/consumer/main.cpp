// A client of the installed package, built by scripts/tests.d/20-install.sh
// against the static and the shared library, through CMake and pkg-config.
// It checks every text it builds:
//  - a report written only with std::string (UTF-8): a SELECT with a date
//    condition from std::chrono, an INSERT from a UTF-8 CSV line, a DELETE;
//  - a bound statement written as a C++ program holds its data (std::string,
//    std::optional, system_clock::now()), read with BuildUtf8, its parameters
//    with VisitUtf8 and no kind numbers;
//  - the end-to-end example, directly and late-bound through the class factory;
//  - a component error reaching the client with its number;
//  - the version macros.
#include <orbelin/orbelin.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbelin/dispatch.hpp"

static_assert(ORBELIN_VERSION_MAJOR == 1 && ORBELIN_VERSION_MINOR == 0 &&
              ORBELIN_VERSION_PATCH == 0 && ORBELIN_VERSION_TWEAK == 1);
static_assert(ORBELIN_VERSION >= ORBELIN_MAKE_VERSION(1, 0, 0, 0));

namespace {

int failures = 0;

void Expect(const char* what, const std::string& got, const std::string& expected) {
  const bool ok = got == expected;
  std::printf("%s %s: %s\n", ok ? "ok" : "FAILED", what, got.c_str());
  if (!ok) {
    std::printf("  expected -->|%s|<--\n", expected.c_str());
    ++failures;
  }
}

// ---- The report, in UTF-8 only ------------------------------------------------------

// The fields of one CSV line: separated by commas, a field in double quotes
// may hold commas, and "" inside it is one quote.
std::vector<std::string> CsvFields(std::string_view line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

void Report() {
  using namespace std::chrono;
  const year_month_day since = 2026y / December / 1d;

  orbelin::clsOrbelin select;
  select.AddField("Kunde");
  select.AddField("Bestelldatum", "Aufträge");
  select.AddTable("Aufträge");
  select.AddSimpleWhereClause("Bestelldatum", orbelin::Value::Date(since), "Aufträge",
                              orbelin::CLAUSE_GREATERTHANOREQUAL);
  select.AddSimpleWhereClause("Stadt", orbelin::Value("Zürich"));
  select.AddOrderClause("Bestelldatum", orbelin::Value(true));
  Expect("select with a date", select.SQLUtf8(),
         "SELECT Kunde, Aufträge.Bestelldatum FROM Aufträge WHERE "
         "(Aufträge.Bestelldatum >= '2026-12-01') AND (Stadt = 'Zürich') "
         "ORDER BY Bestelldatum DESC");

  const std::string header = "Kunde,Stadt,Straße,Menge";
  const std::string line = "\"O'Brien, Zoë\",Zürich,Hauptstraße 5,12";
  orbelin::clsOrbelin insert;
  insert.StatementType(orbelin::TYPE_INSERT);
  insert.AddTable("Kunden Österreich");
  for (const std::string& column : CsvFields(header)) insert.AddField(column);
  for (const std::string& field : CsvFields(line)) insert.AddValue(orbelin::Value(field));
  Expect("insert from a CSV line", insert.SQLUtf8(),
         "INSERT INTO [Kunden Österreich] (Kunde, Stadt, Straße, Menge) "
         "VALUES ('O''Brien, Zoë', 'Zürich', 'Hauptstraße 5', '12')");

  orbelin::clsOrbelin remove;
  remove.StatementType(orbelin::TYPE_DELETE);
  remove.AddTable("Kunden Österreich");
  remove.AddSimpleWhereClause("Kunde", orbelin::Value("O'Brien, Zoë"));
  remove.AddSimpleWhereClause("Stadt", orbelin::Value("Zü"), "", orbelin::CLAUSE_STARTWITH,
                              orbelin::LOGIC_OR);
  Expect("delete", remove.SQLUtf8(),
         "DELETE FROM [Kunden Österreich] WHERE (Kunde = 'O''Brien, Zoë') OR "
         "(Stadt LIKE 'Zü%')");
}

// ---- A bound statement, read without kind numbers ---------------------------------------

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Spelled out: clang 14 does not deduce an aggregate's template arguments.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// One parameter as a driver would bind it, written out for the check.
std::string Bound(const orbelin::Value& v, std::chrono::sys_time<std::chrono::microseconds> now) {
  return orbelin::VisitUtf8(
      Overloaded{
          [](std::string_view text) { return "text " + std::string(text); },
          [](std::int64_t n) { return "integer " + std::to_string(n); },
          [](double d) { return "real " + std::to_string(d); },
          [&](orbelin::Date d) { return std::string(d.moment() == now ? "now" : "another date"); },
          [](orbelin::Null) { return std::string("null"); },
          [](const auto&) { return std::string("something else"); }},
      v);
}

void BoundStatement() {
  using namespace std::chrono;
  const auto now = floor<microseconds>(system_clock::now());
  const std::string customer = "O'Brien\nZoë";
  const std::optional<int> quantity = 3;
  const std::optional<double> discount;  // none: NULL, written in the text

  orbelin::clsOrbelinEx b;
  b.Engine(orbelin::ENGINE_SQLITE);
  b.StatementType(orbelin::TYPE_INSERT);
  b.AddTable("orders");
  b.AddFields({"customer", "quantity", "discount", "placed"});
  b.AddValues({customer, quantity, discount, now});
  const orbelin::StatementUtf8 built = b.BuildUtf8();
  Expect("bound statement", built.text,
         "INSERT INTO orders (customer, quantity, discount, placed) VALUES (?, ?, NULL, ?)");
  std::string bound;
  for (const orbelin::Value& p : built.parameters) {
    bound += (bound.empty() ? "" : ", ") + Bound(p, now);
  }
  Expect("its parameters", bound, "text O'Brien\nZoë, integer 3, now");
}

// ---- The end-to-end example, both ways -------------------------------------------------

const char kExample[] =
    "SELECT [First Name], Age FROM Customers WHERE ([Last Name] = 'O''Brien') ORDER BY Age DESC";

std::string Direct() {
  orbelin::clsOrbelin b;
  b.AddField(u"First Name");
  b.AddField(u"Age");
  b.AddTable(u"Customers");
  b.AddSimpleWhereClause(u"Last Name", orbelin::Value(u"O'Brien"));
  b.AddOrderClause(u"Age", orbelin::Value(true));
  return orbelin::ToUtf8(b.SQL());
}

std::string LateBound() {
  using orbelin::Value;
  const orbelin::ClassFactory* factory = orbelin::ClassFactory::Find(u"Orbelin.clsOrbelin");
  if (factory == nullptr) return "(no class factory)";
  auto object = factory->CreateInstance();
  auto call = [&](const char16_t* name, std::uint16_t flags, std::vector<Value> args) {
    return object->Invoke(*orbelin::GetMemberId(name), flags, args);
  };
  call(u"AddField", orbelin::kInvokeMethod, {Value(u"First Name")});
  call(u"AddField", orbelin::kInvokeMethod, {Value(u"Age")});
  call(u"AddTable", orbelin::kInvokeMethod, {Value(u"Customers")});
  call(u"AddSimpleWhereClause", orbelin::kInvokeMethod, {Value(u"Last Name"), Value(u"O'Brien")});
  call(u"AddOrderClause", orbelin::kInvokeMethod, {Value(u"Age"), Value(true)});
  return orbelin::ToUtf8(call(u"SQL", orbelin::kInvokePropertyGet, {}).text());
}

void ComponentError() {
  orbelin::clsOrbelin b;
  b.StatementType(orbelin::TYPE_INSERT);
  b.AddTable("   ");
  try {
    b.SQLUtf8();
    Expect("error for a blank INSERT table", "(none)", "25000");
  } catch (const orbelin::Error& e) {
    Expect("error for a blank INSERT table", std::to_string(e.number()), "25000");
  }
}

}  // namespace

int main() {
  try {
    Report();
    BoundStatement();
    Expect("direct", Direct(), kExample);
    Expect("late-bound", LateBound(), kExample);
    ComponentError();
    Expect("version", ORBELIN_VERSION_STRING, "1.0.0.1");
  } catch (const std::exception& e) {
    std::printf("FAILED: %s\n", e.what());
    ++failures;
  }
  if (!orbelin::CanUnloadNow()) {
    std::printf("FAILED: instances or locks outlive their use\n");
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
