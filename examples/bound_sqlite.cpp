// An INSERT and a SELECT built with clsOrbelinEx and run on SQLite with their
// parameters bound: no value of the program's is ever part of the SQL text.
#include <sqlite3.h>
#include <orbelin/orbelin.hpp>

#include <chrono>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Spelled out: clang 14 does not deduce an aggregate's template arguments.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Prepares the statement b describes (BuildUtf8: the text with placeholders
// and its parameters, from one render) and binds each parameter as its kind
// asks; dates and decimals as their text.
sqlite3_stmt* Prepare(sqlite3* db, const orbelin::clsOrbelinEx& b) {
  const orbelin::StatementUtf8 built = b.BuildUtf8();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, built.text.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
  int i = 0;
  for (const orbelin::Value& p : built.parameters) {
    ++i;
    orbelin::VisitUtf8(
        Overloaded{[&](std::string_view text) {
                     sqlite3_bind_text(statement, i, text.data(), static_cast<int>(text.size()),
                                       SQLITE_TRANSIENT);
                   },
                   [&](std::int64_t n) { sqlite3_bind_int64(statement, i, n); },
                   [&](double d) { sqlite3_bind_double(statement, i, d); },
                   [&](bool flag) { sqlite3_bind_int(statement, i, flag ? 1 : 0); },
                   [&](const auto&) {
                     const std::string text = orbelin::ToUtf8(orbelin::TextForm(p));
                     sqlite3_bind_text(statement, i, text.c_str(), -1, SQLITE_TRANSIENT);
                   }},
        p);
  }
  return statement;
}

int main() {
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db, "CREATE TABLE orders (customer TEXT, quantity INT, note TEXT, placed TEXT)",
               nullptr, nullptr, nullptr);

  const std::string customer = "O'Brien";
  const std::optional<int> quantity = 3;
  const std::optional<std::string> note;  // none: NULL
  orbelin::clsOrbelinEx insert;
  insert.Engine(orbelin::ENGINE_SQLITE);
  insert.StatementType(orbelin::TYPE_INSERT);
  insert.AddTable("orders");
  insert.AddFields({"customer", "quantity", "note", "placed"});
  insert.AddValues({customer, quantity, note, std::chrono::system_clock::now()});
  sqlite3_stmt* statement = Prepare(db, insert);
  sqlite3_step(statement);
  sqlite3_finalize(statement);

  orbelin::clsOrbelinEx select;
  select.Engine(orbelin::ENGINE_SQLITE);
  select.AddField("quantity");
  select.AddTable("orders");
  select.AddSimpleWhereClause("customer", customer);
  std::printf("%s\n", select.BuildUtf8().text.c_str());
  statement = Prepare(db, select);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    std::printf("%d\n", sqlite3_column_int(statement, 0));
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
}
