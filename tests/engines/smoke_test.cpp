// Proves the engine harness on every engine: statements rendered by
// clsOrbelin create rows that come back through a literal and a
// parameterized SELECT, each kind of parameter binds, NULL stays apart from
// the empty text, an UPDATE counts the rows it matched, the session modes
// change how a backslash reads, and a text of two statements runs nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engines/engine_connection.hpp"
#include "orbelin/orbelin.hpp"

namespace orbelin::engines {
namespace {

struct EngineCase {
  const char* label;
  std::function<std::unique_ptr<EngineConnection>()> connect;
  // The placeholder for parameter n (from 1) in this engine's style.
  std::function<std::string(int)> placeholder;
  bool backslash_escapes;  // whether '\\' in a literal is an escape
  const char* true_text;   // how the engine writes a true Boolean
  const char* long_text;   // a column type for 100,000 characters
};

std::string Dollar(int n) { return "$" + std::to_string(n); }
std::string Question(int) { return "?"; }
std::string NamedP(int n) { return "@p" + std::to_string(n); }

const EngineCase kEngines[] = {
    {"SQLite", [] { return OpenSqlite(); }, Question, false, "1", "TEXT"},
    {"SQLiteNumbered", [] { return OpenSqlite(); }, Dollar, false, "1", "TEXT"},
    {"SQLiteNamed", [] { return OpenSqlite(); }, NamedP, false, "1", "TEXT"},
    {"PostgreSQL", [] { return ConnectPostgreSql(); }, Dollar, false, "t", "TEXT"},
    {"PostgreSQLBackslashEscapes",
     [] { return ConnectPostgreSql(PostgreSqlMode::kBackslashEscapes); }, Dollar, true, "t",
     "TEXT"},
    {"MariaDB", [] { return ConnectMariaDb(); }, Question, true, "1", "LONGTEXT"},
    {"MariaDBNoBackslashEscapes", [] { return ConnectMariaDb(MariaDbMode::kNoBackslashEscapes); },
     Question, false, "1", "LONGTEXT"},
};

constexpr char16_t kTable[] = u"smoke_items";

struct Item {
  std::int32_t id;
  const char16_t* name;
  double price;
  int year, month, day;
  bool in_stock;
};

const Item kItems[] = {
    {1, u"O'Brien", 2.5, 2026, 12, 22, true},
    {2, u"Gr\u00FC\u00DFe", 0.1, 2026, 1, 5, false},
    {3, u"plain", 10.25, 2025, 6, 30, true},
};

std::string InsertStatement(const Item& item) {
  clsOrbelin b;
  b.StatementType(TYPE_INSERT);
  b.AddTable(kTable);
  b.AddFields({Value(u"id"), Value(u"name"), Value(u"price"), Value(u"sold"), Value(u"in_stock")});
  b.AddValues({Value(item.id), Value(item.name), Value(item.price),
               Value::DateFromParts(item.year, item.month, item.day), Value(item.in_stock)});
  return ToUtf8(b.SQL());
}

std::string SelectStatement() {
  clsOrbelin b;
  b.AddFields({Value(u"id"), Value(u"name"), Value(u"price"), Value(u"sold")});
  b.AddTable(kTable);
  b.AddSimpleWhereClause(u"price", Value(1.0), {}, CLAUSE_GREATERTHAN);
  b.AddOrderClause(u"id");
  return ToUtf8(b.SQL());
}

class EngineSmokeTest : public ::testing::TestWithParam<EngineCase> {
 protected:
  void SetUp() override {
    db_ = GetParam().connect();
    db_->Exec("DROP TABLE IF EXISTS smoke_items");
    db_->Exec(
        "CREATE TABLE smoke_items (id INTEGER, name VARCHAR(40), price DOUBLE PRECISION, "
        "sold DATE, in_stock BOOLEAN)");
    for (const Item& item : kItems) {
      const std::string insert = InsertStatement(item);
      SCOPED_TRACE(insert);
      ASSERT_EQ(db_->Exec(insert), 1);
    }
  }
  void TearDown() override {
    if (db_) db_->Exec("DROP TABLE IF EXISTS smoke_items");
  }

  std::string P(int n) const { return GetParam().placeholder(n); }
  std::string Count(std::string_view where) {
    return *db_->Query("SELECT COUNT(*) FROM smoke_items WHERE " + std::string(where)).at(0).at(0);
  }

  std::unique_ptr<EngineConnection> db_;
};

TEST_P(EngineSmokeTest, RenderedRowsComeBackThroughALiteralSelect) {
  const std::string select = SelectStatement();
  EXPECT_EQ(select, "SELECT id, name, price, sold FROM smoke_items WHERE (price > 1) ORDER BY id");
  const Rows expected = {{"1", "O'Brien", "2.5", "2026-12-22"},
                         {"3", "plain", "10.25", "2025-06-30"}};
  const Rows rows = db_->Query(select);
  EXPECT_EQ(rows, expected) << DescribeRows(rows);
}

TEST_P(EngineSmokeTest, ParameterizedSelectBindsEachKind) {
  const std::string select = "SELECT id, name, price, sold FROM smoke_items WHERE name = " + P(1) +
                             " OR price = " + P(2) + " OR id = " + P(3) + " ORDER BY id";
  const Rows rows = db_->Query(select, {std::string("Gr\u00FC\u00DFe"), 2.5, std::int64_t{3}});
  const Rows expected = {{"1", "O'Brien", "2.5", "2026-12-22"},
                         {"2", "Gr\u00FC\u00DFe", "0.1", "2026-01-05"},
                         {"3", "plain", "10.25", "2025-06-30"}};
  EXPECT_EQ(rows, expected) << DescribeRows(rows);

  EXPECT_EQ(
      *db_->Query("SELECT COUNT(*) FROM smoke_items WHERE in_stock = " + P(1), {true}).at(0).at(0),
      "2");
  EXPECT_EQ(*db_->Query("SELECT COUNT(*) FROM smoke_items WHERE sold = " + P(1), {Date{2026, 1, 5}})
                 .at(0)
                 .at(0),
            "1");
  EXPECT_EQ(*db_->Query("SELECT COUNT(*) FROM smoke_items WHERE sold < " + P(1),
                        {DateTime{{2026, 1, 5}, 10, 30, 0}})
                 .at(0)
                 .at(0),
            "2");
  // An apostrophe and a backslash in a bound text are plain characters.
  EXPECT_EQ(
      db_->Query("SELECT id FROM smoke_items WHERE name = " + P(1), {std::string("x' OR '1'='1")})
          .size(),
      0u);
}

TEST_P(EngineSmokeTest, NullStaysApartFromTheEmptyText) {
  const std::string insert = "INSERT INTO smoke_items (id, name, in_stock) VALUES (" + P(1) + ", " +
                             P(2) + ", " + P(3) + ")";
  EXPECT_EQ(db_->Exec(insert, {std::int64_t{4}, Null{}, true}), 1);
  EXPECT_EQ(db_->Exec(insert, {std::int64_t{5}, std::string(), true}), 1);
  const Rows rows = db_->Query("SELECT name, in_stock FROM smoke_items WHERE id >= 4 ORDER BY id");
  const Rows expected = {{std::nullopt, GetParam().true_text}, {"", GetParam().true_text}};
  EXPECT_EQ(rows, expected) << DescribeRows(rows);
}

TEST_P(EngineSmokeTest, LongTextsComeBackWhole) {
  std::string text;
  while (text.size() < 100000) text += "abc\u00E9%_ ";
  db_->Exec("DROP TABLE IF EXISTS smoke_long");
  db_->Exec(std::string("CREATE TABLE smoke_long (id INTEGER, body ") + GetParam().long_text + ")");
  EXPECT_EQ(db_->Exec("INSERT INTO smoke_long VALUES (1, " + P(1) + ")", {text}), 1);
  EXPECT_EQ(db_->Exec("INSERT INTO smoke_long VALUES (2, '" + text + "')"), 1);
  const Rows literal = db_->Query("SELECT body FROM smoke_long ORDER BY id");
  EXPECT_EQ(literal, (Rows{{text}, {text}}));
  const Rows bound =
      db_->Query("SELECT body FROM smoke_long WHERE id = " + P(1), {std::int64_t{2}});
  EXPECT_EQ(bound, (Rows{{text}}));
  db_->Exec("DROP TABLE smoke_long");
}

TEST_P(EngineSmokeTest, UpdateCountsTheRowsItMatched) {
  // The values stay as they are: MariaDB would count 0 changed rows.
  EXPECT_EQ(db_->Exec("UPDATE smoke_items SET price = price WHERE id <= 2"), 2);
  // A statement that changes no rows counts 0, not the count before it.
  EXPECT_EQ(db_->Exec("CREATE TABLE smoke_other (x INTEGER)"), 0);
  db_->Exec("DROP TABLE smoke_other");
  EXPECT_EQ(
      db_->Exec("UPDATE smoke_items SET price = price WHERE id <= " + P(1), {std::int64_t{2}}), 2);
  EXPECT_EQ(db_->Exec("DELETE FROM smoke_items WHERE id = 99"), 0);
}

TEST_P(EngineSmokeTest, BackslashReadsAsTheSessionModeSays) {
  // 'a\\b' is four characters where a backslash is a character, three where
  // it escapes the next one.
  const Rows rows = db_->Query("SELECT 'a\\\\b'");
  EXPECT_EQ(*rows.at(0).at(0), GetParam().backslash_escapes ? "a\\b" : "a\\\\b");
}

TEST_P(EngineSmokeTest, RefusesASecondStatementAndRunsNothing) {
  const std::string stacked[] = {
      "DELETE FROM smoke_items WHERE id = 1; DELETE FROM smoke_items",
      "SELECT 1; DELETE FROM smoke_items",
      "DELETE FROM smoke_items WHERE id = 1;DROP TABLE smoke_items",
  };
  for (const std::string& sql : stacked) {
    SCOPED_TRACE(sql);
    EXPECT_THROW(db_->Exec(sql), EngineError);
    EXPECT_THROW(db_->Query(sql), EngineError);
  }
  const std::string with_parameter =
      "DELETE FROM smoke_items WHERE id = " + P(1) + "; DELETE FROM smoke_items";
  EXPECT_THROW(db_->Exec(with_parameter, {std::int64_t{1}}), EngineError);
  EXPECT_EQ(Count("1 = 1"), "3");
}

TEST_P(EngineSmokeTest, RefusesParametersThatDoNotMatchThePlaceholders) {
  const std::string one = "SELECT id FROM smoke_items WHERE id = " + P(1);
  EXPECT_THROW(db_->Query(one, {}), EngineError);
  EXPECT_THROW(db_->Query(one, {std::int64_t{1}, std::int64_t{2}}), EngineError);
  EXPECT_THROW(db_->Query("SELECT id FROM smoke_items WHERE id = 1", {std::int64_t{1}}),
               EngineError);
  // What looks like a placeholder inside a literal, a quoted name or a
  // comment is not one.
  const std::string quoted = "SELECT id FROM smoke_items WHERE id = " + P(1) + " OR name = '" +
                             P(2) + "' OR \"name\" = 'x''" + P(3) + "' /* " + P(4) + " */";
  EXPECT_EQ(db_->Query(quoted, {std::int64_t{3}}), (Rows{{"3"}}));
}

TEST_P(EngineSmokeTest, ExecAndQueryKeepToTheirKind) {
  EXPECT_THROW(db_->Exec("SELECT id FROM smoke_items"), EngineError);
  try {
    db_->Query("SELECT nothing FROM no_such_table");
    ADD_FAILURE() << "no error for a missing table";
  } catch (const EngineError& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find(db_->Name()), std::string::npos) << message;
    EXPECT_NE(message.find("no_such_table"), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineSmokeTest, ::testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace orbelin::engines
