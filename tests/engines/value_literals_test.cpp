// Booleans, dates and numbers on the real engines through clsOrbelinEx: each
// is stored by AddValues (its literal written when recorded) and by
// ListAddValues (written when the statement is read), read back, and
// compared in conditions; dates and date-times against date, timestamp and
// text columns, the time of a date-time never dropped. Every statement runs
// as SQL and as ParameterizedSQL with Parameters bound.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engines/engine_connection.hpp"
#include "engines/profile_engines.hpp"
#include "orbelin/value.hpp"

namespace orbelin::engines {
namespace {

using internal::Engine;

class ValueLiteralTest : public ::testing::TestWithParam<ProfileSession> {
 protected:
  void SetUp() override { db_ = GetParam().connect(); }
  void TearDown() override {
    if (db_) {
      for (const char* t : {"lit_booleans", "lit_dates", "lit_numbers"}) {
        db_->Exec(std::string("DROP TABLE IF EXISTS ") + t);
      }
    }
  }

  Engine engine() const { return GetParam().engine; }

  // Inserts one row through AddValues and one through ListAddValues.
  void InsertRows(const char16_t* table, std::initializer_list<Value> columns,
                  std::initializer_list<Value> by_add_values,
                  std::initializer_list<Value> by_list_add_values) {
    for (const bool listed : {false, true}) {
      clsOrbelinEx b = Builder(GetParam());
      b.StatementType(TYPE_INSERT);
      b.AddTable(table);
      b.AddFields(columns);
      if (listed) {
        b.ListAddValues(Value::Array(by_list_add_values));
      } else {
        b.AddValues(by_add_values);
      }
      EXPECT_EQ(ChangeBoth(*db_, b, "SELECT COUNT(*) FROM " + ToUtf8(table)), 1);
    }
  }
  Rows ReadAll(const char16_t* table, std::initializer_list<Value> columns) {
    clsOrbelinEx b = Builder(GetParam());
    b.AddFields(columns);
    b.AddTable(table);
    b.AddOrderClause(u"id");
    return QueryBoth(*db_, b);
  }
  clsOrbelinEx Where(const char16_t* table, const char16_t* column, const Value& value,
                     CLAUSE_OPERATOR op) {
    clsOrbelinEx b = Builder(GetParam());
    b.AddField(u"id");
    b.AddTable(table);
    b.AddSimpleWhereClause(column, value, {}, op);
    b.AddOrderClause(u"id");
    return b;
  }

  std::unique_ptr<EngineConnection> db_;
};

TEST_P(ValueLiteralTest, BooleansFindTheirRows) {
  db_->Exec("DROP TABLE IF EXISTS lit_booleans");
  db_->Exec("CREATE TABLE lit_booleans (id INTEGER, b BOOLEAN)");
  InsertRows(u"lit_booleans", {Value(u"id"), Value(u"b")}, {Value(1), Value(true)},
             {Value(2), Value(false)});
  const bool postgresql = engine() == Engine::kPostgreSql;
  const Rows expected = {{"1", postgresql ? "t" : "1"}, {"2", postgresql ? "f" : "0"}};
  EXPECT_EQ(ReadAll(u"lit_booleans", {Value(u"id"), Value(u"b")}), expected);
  const struct {
    bool value;
    CLAUSE_OPERATOR op;
    Rows ids;
  } cases[] = {{true, CLAUSE_EQUALS, {{"1"}}},
               {false, CLAUSE_EQUALS, {{"2"}}},
               {true, CLAUSE_DOESNOTEQUAL, {{"2"}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " op " + std::to_string(c.op));
    clsOrbelinEx b = Where(u"lit_booleans", u"b", Value(c.value), c.op);
    EXPECT_EQ(QueryBoth(*db_, b), c.ids);
  }
}

const Value kDate = Value::DateFromParts(2026, 12, 22);
const Value kNextDate = Value::DateFromParts(2026, 12, 23);
const Value kDateTime = Value::DateFromParts(2026, 12, 22, 10, 30, 0);

// The engine refuses the comparison (PostgreSQL has no "=" of text and
// date), which is loud, not a wrong answer.
const Rows kRefused = {{"refused"}};

struct Comparison {
  const char16_t* column;
  CLAUSE_OPERATOR op;
  const Value* value;
  Rows postgresql, mariadb, sqlite;
};

// Row 1 holds 2026-12-22 in all three columns; row 2 holds 2026-12-23 in d
// and 2026-12-22 10:30:00 in ts and txt.
const Comparison kDateComparisons[] = {
    // column op                          value        PostgreSQL    MariaDB     SQLite
    {u"d", CLAUSE_EQUALS, &kDate, {{"1"}}, {{"1"}}, {{"1"}}},
    {u"d", CLAUSE_EQUALS, &kDateTime, {}, {}, {}},  // the time is not dropped
    {u"d", CLAUSE_LESSTHAN, &kNextDate, {{"1"}}, {{"1"}}, {{"1"}}},
    {u"d", CLAUSE_GREATERTHANOREQUAL, &kDate, {{"1"}, {"2"}}, {{"1"}, {"2"}}, {{"1"}, {"2"}}},
    {u"ts", CLAUSE_EQUALS, &kDate, {{"1"}}, {{"1"}}, {{"1"}}},
    {u"ts", CLAUSE_EQUALS, &kDateTime, {{"2"}}, {{"2"}}, {{"2"}}},
    {u"ts", CLAUSE_LESSTHAN, &kDateTime, {{"1"}}, {{"1"}}, {{"1"}}},
    {u"txt", CLAUSE_EQUALS, &kDate, kRefused, {{"1"}}, {{"1"}}},
    {u"txt", CLAUSE_EQUALS, &kDateTime, kRefused, {{"2"}}, {{"2"}}},
};

TEST_P(ValueLiteralTest, DatesInDateTimestampAndTextColumns) {
  const char* timestamp = engine() == Engine::kMySql ? "DATETIME" : "TIMESTAMP";
  const char* text = engine() == Engine::kMySql ? "VARCHAR(30)" : "TEXT";
  db_->Exec("DROP TABLE IF EXISTS lit_dates");
  db_->Exec(std::string("CREATE TABLE lit_dates (id INTEGER, d DATE, ts ") + timestamp + ", txt " +
            text + ")");
  const auto columns = {Value(u"id"), Value(u"d"), Value(u"ts"), Value(u"txt")};
  InsertRows(u"lit_dates", columns, {Value(1), kDate, kDate, kDate},
             {Value(2), kNextDate, kDateTime, kDateTime});

  // SQLite keeps the literal's text; the others write their own forms.
  const bool sqlite = engine() == Engine::kSqlite;
  const Rows expected = {
      {"1", "2026-12-22", sqlite ? "2026-12-22" : "2026-12-22 00:00:00", "2026-12-22"},
      {"2", "2026-12-23", "2026-12-22 10:30:00", "2026-12-22 10:30:00"}};
  EXPECT_EQ(ReadAll(u"lit_dates", columns), expected);

  for (const Comparison& c : kDateComparisons) {
    clsOrbelinEx b = Where(u"lit_dates", c.column, *c.value, c.op);
    SCOPED_TRACE(ToUtf8(b.SQL()));
    const Rows& want = engine() == Engine::kPostgreSql ? c.postgresql
                       : engine() == Engine::kMySql    ? c.mariadb
                                                       : c.sqlite;
    if (want == kRefused) {
      EXPECT_TRUE(BothFail(*db_, b));
    } else {
      EXPECT_EQ(QueryBoth(*db_, b), want);
    }
  }
}

// Moments to the microsecond compare as the moment given, not as the nearest
// second: a DELETE of what is older than now must not reach half a second
// into the future. Rows 1-4 are 10:30:00, :00.25, :00.75 and :01 of
// 2026-12-22; row 5 is 23:59:59.75 and row 6 00:00:00.25 the next day.
TEST_P(ValueLiteralTest, MomentsKeepTheirFractionOfASecond) {
  using namespace std::chrono;
  const char* timestamp = engine() == Engine::kMySql    ? "DATETIME(6)"
                          : engine() == Engine::kSqlite ? "TEXT"
                                                        : "TIMESTAMP(6)";
  db_->Exec("DROP TABLE IF EXISTS lit_dates");
  db_->Exec(std::string("CREATE TABLE lit_dates (id INTEGER, ts ") + timestamp + ")");
  const sys_days day = 2026y / 12 / 22;
  const auto at = [](sys_time<microseconds> moment) { return Value(moment); };
  const Value t0 = at(day + 10h + 30min), t25 = at(day + 10h + 30min + 250ms),
              t50 = at(day + 10h + 30min + 500ms), t75 = at(day + 10h + 30min + 750ms),
              t100 = at(day + 10h + 30min + 1s), late = at(day + 23h + 59min + 59s + 750ms),
              later = at(day + 24h + 250ms), latest = at(day + 23h + 59min + 59s + 500ms);
  const auto columns = {Value(u"id"), Value(u"ts")};
  InsertRows(u"lit_dates", columns, {Value(1), t0}, {Value(2), t25});
  InsertRows(u"lit_dates", columns, {Value(3), t75}, {Value(4), t100});
  InsertRows(u"lit_dates", columns, {Value(5), late}, {Value(6), later});
  const struct {
    CLAUSE_OPERATOR op;
    const Value& value;
    Rows ids;
  } cases[] = {
      {CLAUSE_EQUALS, t25, {{"2"}}},
      {CLAUSE_LESSTHAN, t25, {{"1"}}},
      {CLAUSE_LESSTHANOREQUAL, t50, {{"1"}, {"2"}}},
      {CLAUSE_GREATERTHAN, t50, {{"3"}, {"4"}, {"5"}, {"6"}}},
      {CLAUSE_EQUALS, late, {{"5"}}},
      {CLAUSE_GREATERTHAN, latest, {{"5"}, {"6"}}},
      {CLAUSE_EQUALS, later, {{"6"}}},
  };
  for (const auto& c : cases) {
    clsOrbelinEx b = Where(u"lit_dates", u"ts", c.value, c.op);
    SCOPED_TRACE(ToUtf8(b.SQL()));
    EXPECT_EQ(QueryBoth(*db_, b), c.ids);
  }
  clsOrbelinEx del = Builder(GetParam());
  del.StatementType(TYPE_DELETE);
  del.AddTable(u"lit_dates");
  del.AddSimpleWhereClause(u"ts", t50, {}, CLAUSE_LESSTHAN);
  EXPECT_EQ(ChangeBoth(*db_, del, "SELECT id FROM lit_dates ORDER BY id"), 2);
}

Value DecimalValue(std::uint64_t magnitude, std::uint8_t scale, bool negative) {
  return Value::FromDecimal(
      Decimal{.hi = 0, .lo = magnitude, .scale = scale, .negative = negative});
}

TEST_P(ValueLiteralTest, NumbersOfEveryKind) {
  const char* real = engine() == Engine::kMySql ? "DOUBLE" : "DOUBLE PRECISION";
  db_->Exec("DROP TABLE IF EXISTS lit_numbers");
  db_->Exec(std::string("CREATE TABLE lit_numbers (id INTEGER, i BIGINT, r ") + real +
            ", m DECIMAL(19, 4))");
  const auto columns = {Value(u"id"), Value(u"i"), Value(u"r"), Value(u"m")};
  InsertRows(u"lit_numbers", columns,
             {Value(1), Value(std::int16_t{5}), Value(2.5), Value::CurrencyUnits(125000)},
             {Value(2), Value(70000), Value::Single(0.5f), DecimalValue(12345678, 4, false)});
  InsertRows(u"lit_numbers", columns,
             {Value(3), Value::Byte(7), Value(0.1), DecimalValue(1, 4, true)},
             {Value(4), Value::IntPtr(1000000000000), Value(1e20),
              Value::CurrencyUnits(-9223372036854775807 - 1)});
  const struct {
    const char16_t* column;
    CLAUSE_OPERATOR op;
    Value value;
    Rows ids;
  } cases[] = {
      {u"i", CLAUSE_EQUALS, Value(std::int16_t{5}), {{"1"}}},
      {u"i", CLAUSE_GREATERTHAN, Value::Byte(7), {{"2"}, {"4"}}},
      {u"i", CLAUSE_EQUALS, Value::IntPtr(1000000000000), {{"4"}}},
      {u"r", CLAUSE_EQUALS, Value(0.1), {{"3"}}},
      {u"r", CLAUSE_EQUALS, Value::Single(0.5f), {{"2"}}},
      {u"r", CLAUSE_GREATERTHANOREQUAL, Value(1e20), {{"4"}}},
      {u"m", CLAUSE_EQUALS, Value::CurrencyUnits(125000), {{"1"}}},
      {u"m", CLAUSE_EQUALS, DecimalValue(12345678, 4, false), {{"2"}}},
      {u"m", CLAUSE_LESSTHAN, DecimalValue(0, 0, false), {{"3"}, {"4"}}},
      {u"m", CLAUSE_EQUALS, Value::CurrencyUnits(-9223372036854775807 - 1), {{"4"}}},
  };
  for (const auto& c : cases) {
    clsOrbelinEx b = Where(u"lit_numbers", c.column, c.value, c.op);
    SCOPED_TRACE(ToUtf8(b.SQL()));
    EXPECT_EQ(QueryBoth(*db_, b), c.ids);
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, ValueLiteralTest, ::testing::ValuesIn(kProfileSessions),
                         SessionName);

}  // namespace
}  // namespace orbelin::engines
