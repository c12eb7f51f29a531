// Boolean and date literals of the engine profiles on the real engines: a
// Boolean column finds its rows by the profile's Boolean words, and dates
// and date-times are stored in date, timestamp and text columns and compared
// with each, the time of a date-time never dropped.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engines/engine_connection.hpp"
#include "engines/profile_engines.hpp"
#include "orbelin/value.hpp"

namespace orbelin::engines {
namespace {

using internal::Engine;

class BooleanDateLiteralTest : public ::testing::TestWithParam<ProfileSession> {
 protected:
  void SetUp() override { db_ = GetParam().connect(); }
  void TearDown() override {
    if (db_) {
      db_->Exec("DROP TABLE IF EXISTS lit_booleans");
      db_->Exec("DROP TABLE IF EXISTS lit_dates");
    }
  }

  Engine engine() const { return GetParam().engine; }
  std::string Boolean(bool b) const { return ToUtf8(internal::EngineBoolean(b, engine())); }
  std::string Date(const Value& v) const { return ToUtf8(internal::EngineDate(v, engine())); }

  std::vector<std::string> Ids(const std::string& table, const std::string& condition) {
    std::vector<std::string> ids;
    for (const Row& row :
         db_->Query("SELECT id FROM " + table + " WHERE " + condition + " ORDER BY id")) {
      ids.push_back(*row.at(0));
    }
    return ids;
  }

  std::unique_ptr<EngineConnection> db_;
};

TEST_P(BooleanDateLiteralTest, BooleanWordsFindTheirRows) {
  db_->Exec("DROP TABLE IF EXISTS lit_booleans");
  db_->Exec("CREATE TABLE lit_booleans (id INTEGER, b BOOLEAN)");
  ASSERT_EQ(db_->Exec("INSERT INTO lit_booleans (id, b) VALUES (1, " + Boolean(true) + ")"), 1);
  ASSERT_EQ(db_->Exec("INSERT INTO lit_booleans (id, b) VALUES (2, " + Boolean(false) + ")"), 1);
  const bool postgresql = engine() == Engine::kPostgreSql;
  const Rows expected = {{"1", postgresql ? "t" : "1"}, {"2", postgresql ? "f" : "0"}};
  const Rows rows = db_->Query("SELECT id, b FROM lit_booleans ORDER BY id");
  EXPECT_EQ(rows, expected) << DescribeRows(rows);
  EXPECT_EQ(Ids("lit_booleans", "b = " + Boolean(true)), std::vector<std::string>{"1"});
  EXPECT_EQ(Ids("lit_booleans", "b = " + Boolean(false)), std::vector<std::string>{"2"});
  EXPECT_EQ(Ids("lit_booleans", "b <> " + Boolean(true)), std::vector<std::string>{"2"});
}

const Value kDate = Value::DateFromParts(2026, 12, 22);
const Value kNextDate = Value::DateFromParts(2026, 12, 23);
const Value kDateTime = Value::DateFromParts(2026, 12, 22, 10, 30, 0);

// kRefused: the engine refuses the comparison (PostgreSQL has no "=" of text
// and date), which is loud, not a wrong answer.
const std::vector<std::string> kRefused = {"refused"};

struct DateComparison {
  const char* column;
  const char* op;
  const Value* value;
  std::vector<std::string> postgresql, mariadb, sqlite;
};

// Row 1 holds 2026-12-22 in all three columns; row 2 holds 2026-12-23 in d
// and 2026-12-22 10:30:00 in ts and txt.
const DateComparison kDateComparisons[] = {
    // column op    value       PostgreSQL    MariaDB       SQLite
    {"d", "=", &kDate, {"1"}, {"1"}, {"1"}},
    {"d", "=", &kDateTime, {}, {}, {}},  // the time is not dropped
    {"d", "<", &kNextDate, {"1"}, {"1"}, {"1"}},
    {"d", ">=", &kDate, {"1", "2"}, {"1", "2"}, {"1", "2"}},
    {"ts", "=", &kDate, {"1"}, {"1"}, {"1"}},
    {"ts", "=", &kDateTime, {"2"}, {"2"}, {"2"}},
    {"ts", "<", &kDateTime, {"1"}, {"1"}, {"1"}},
    {"txt", "=", &kDate, kRefused, {"1"}, {"1"}},
    {"txt", "=", &kDateTime, kRefused, {"2"}, {"2"}},
};

TEST_P(BooleanDateLiteralTest, DatesInDateTimestampAndTextColumns) {
  const char* timestamp = engine() == Engine::kMySql ? "DATETIME" : "TIMESTAMP";
  const char* text = engine() == Engine::kMySql ? "VARCHAR(30)" : "TEXT";
  db_->Exec("DROP TABLE IF EXISTS lit_dates");
  db_->Exec(std::string("CREATE TABLE lit_dates (id INTEGER, d DATE, ts ") + timestamp + ", txt " +
            text + ")");
  const std::string insert = "INSERT INTO lit_dates (id, d, ts, txt) VALUES ";
  ASSERT_EQ(
      db_->Exec(insert + "(1, " + Date(kDate) + ", " + Date(kDate) + ", " + Date(kDate) + ")"), 1);
  ASSERT_EQ(db_->Exec(insert + "(2, " + Date(kNextDate) + ", " + Date(kDateTime) + ", " +
                      Date(kDateTime) + ")"),
            1);

  // SQLite keeps the literal's text; the others write their own forms.
  const bool sqlite = engine() == Engine::kSqlite;
  const Rows expected = {
      {"1", "2026-12-22", sqlite ? "2026-12-22" : "2026-12-22 00:00:00", "2026-12-22"},
      {"2", "2026-12-23", "2026-12-22 10:30:00", "2026-12-22 10:30:00"}};
  const Rows rows = db_->Query("SELECT id, d, ts, txt FROM lit_dates ORDER BY id");
  EXPECT_EQ(rows, expected) << DescribeRows(rows);

  for (const DateComparison& c : kDateComparisons) {
    const std::string condition = std::string(c.column) + " " + c.op + " " + Date(*c.value);
    SCOPED_TRACE(condition);
    const std::vector<std::string>& want = engine() == Engine::kPostgreSql ? c.postgresql
                                           : engine() == Engine::kMySql    ? c.mariadb
                                                                           : c.sqlite;
    if (want == kRefused) {
      EXPECT_THROW(Ids("lit_dates", condition), EngineError);
    } else {
      EXPECT_EQ(Ids("lit_dates", condition), want);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, BooleanDateLiteralTest, ::testing::ValuesIn(kProfileSessions),
                         SessionName);

}  // namespace
}  // namespace orbelin::engines
