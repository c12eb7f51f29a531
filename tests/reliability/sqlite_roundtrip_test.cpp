// Statements rendered by the builder, run on an in-memory SQLite database.
// Hostile texts go in through every way of giving values, come back through
// SELECTs built with every operator, and are changed and removed with UPDATE
// and DELETE. After every statement the database is compared with a model of
// what that statement should have done: the same rows, both tables still
// there, the guard table untouched, and the statement text one statement only.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "orbelin/builder.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace orbelin {
namespace {

constexpr char16_t kTable[] = u"Order Lines";
constexpr char16_t kId[] = u"Line ID";
constexpr char16_t kName[] = u"Item Name";
constexpr char16_t kAny[] = u"Any Value";

// Texts chosen to break a statement that quotes carelessly, and texts that a
// pattern treats specially. Lone surrogates and U+0000 are left out: neither
// has a UTF-8 form that SQLite keeps as it was given.
std::vector<std::u16string> HostileTexts() {
  std::vector<std::u16string> texts = {
      u"O'Brien",
      u"'",
      u"''",
      u"'''",
      u"\"double\" quotes",
      u"'; DROP TABLE t; --",
      u"'); DROP TABLE [Order Lines]; --",
      u"x' OR '1'='1",
      u"1; DELETE FROM [Audit Log]",
      u"/* comment */ --",
      u"100%",
      u"%",
      u"_",
      u"a_b%c",
      u"%_%",
      u"\\",
      u"C:\\path\\to\\",
      u"back\\'slash",
      u"Gr\u00FC\u00DFe aus K\u00F6ln",
      u"\u65E5\u672C\u8A9E",
      u"\U0001F600 emoji",
      u"\u0130stanbul \u03A3\u03C3\u03C2",
      u"",
      u" ",
      u"  leading and trailing  ",
      u"tab\there",
      u"line\nbreak\r\nand more",
      u"NULL",
      u"[Order Lines]",
      u"@*",
      u"Name = 'x'",
  };
  // 100,000 characters, apostrophes and wildcards among them.
  std::u16string long_text;
  const std::u16string unit = u"ab'c%_\\\u00E9 ";
  while (long_text.size() < 100000) long_text += unit;
  long_text.resize(100000);
  texts.push_back(long_text);
  return texts;
}

// UTF-8 with a private encoder, so the check does not rest on the builder's.
std::string Utf8(std::u16string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<std::uint32_t> CodePoints(std::u16string_view s) {
  std::vector<std::uint32_t> out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    std::uint32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    }
    out.push_back(c);
  }
  return out;
}

std::uint32_t FoldAscii(std::uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// SQLite's LIKE without ESCAPE: "%" any run, "_" one character, ASCII
// letters in any case, everything else as it is.
bool Like(const std::vector<std::uint32_t>& t, const std::vector<std::uint32_t>& p) {
  std::size_t ti = 0, pi = 0, star = std::string::npos, mark = 0;
  while (ti < t.size()) {
    if (pi < p.size() && p[pi] == '%') {
      star = pi++;
      mark = ti;
    } else if (pi < p.size() && (p[pi] == '_' || FoldAscii(p[pi]) == FoldAscii(t[ti]))) {
      ++pi;
      ++ti;
    } else if (star != std::string::npos) {
      pi = star + 1;
      ti = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '%') ++pi;
  return pi == p.size();
}

class Database {
 public:
  Database() {
    EXPECT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
    Exec(
        u"CREATE TABLE [Order Lines] ([Line ID] INTEGER PRIMARY KEY, [Item Name] TEXT, "
        u"[Any Value])");
    Exec(u"CREATE TABLE [Audit Log] ([Entry] TEXT)");
    Exec(u"INSERT INTO [Audit Log] VALUES ('kept')");
  }
  ~Database() { sqlite3_close(db_); }

  // Runs one statement; fails the test when it does not run or when the text
  // holds anything after its one statement.
  void Exec(const std::u16string& sql) { Query(sql, nullptr); }

  void Query(const std::u16string& sql, const std::function<void(sqlite3_stmt*)>& row) {
    sqlite3_stmt* stmt = nullptr;
    const void* tail = nullptr;
    const int rc =
        sqlite3_prepare16_v2(db_, sql.data(), static_cast<int>(sql.size() * 2), &stmt, &tail);
    ASSERT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(db_) << "\n" << Utf8(sql).substr(0, 300);
    const auto* end = static_cast<const char16_t*>(tail);
    EXPECT_EQ(end, sql.data() + sql.size()) << "text after the statement: " << Utf8(sql);
    int step;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
      if (row) row(stmt);
    }
    EXPECT_EQ(step, SQLITE_DONE) << sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
  }

  // Whether the statement is accepted at all; nothing is run.
  bool Compiles(const std::u16string& sql) {
    sqlite3_stmt* stmt = nullptr;
    const int rc =
        sqlite3_prepare16_v2(db_, sql.data(), static_cast<int>(sql.size() * 2), &stmt, nullptr);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
  }

  int Changes() const { return sqlite3_changes(db_); }

  // What the main table holds: Item Name by Line ID, nullopt for SQL NULL.
  std::map<std::int64_t, std::optional<std::u16string>> Names() {
    std::map<std::int64_t, std::optional<std::u16string>> rows;
    Query(u"SELECT [Line ID], [Item Name] FROM [Order Lines]",
          [&](sqlite3_stmt* s) { rows[sqlite3_column_int64(s, 0)] = Text(s, 1); });
    return rows;
  }

  std::set<std::u16string> Tables() {
    std::set<std::u16string> names;
    Query(u"SELECT name FROM sqlite_master WHERE type = 'table'",
          [&](sqlite3_stmt* s) { names.insert(*Text(s, 0)); });
    return names;
  }

  int GuardRows() {
    int n = -1;
    Query(u"SELECT COUNT(*) FROM [Audit Log] WHERE [Entry] = 'kept'",
          [&](sqlite3_stmt* s) { n = sqlite3_column_int(s, 0); });
    return n;
  }

  static std::optional<std::u16string> Text(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
    const auto* p = static_cast<const char16_t*>(sqlite3_column_text16(s, column));
    return std::u16string(p, static_cast<std::size_t>(sqlite3_column_bytes16(s, column)) / 2);
  }

 private:
  sqlite3* db_ = nullptr;
};

class SqliteRoundTrip : public ::testing::Test {
 protected:
  using Rows = std::map<std::int64_t, std::optional<std::u16string>>;

  // The database holds exactly the model, and nothing else was touched.
  void ExpectUnharmed() {
    EXPECT_EQ(db_.Tables(), (std::set<std::u16string>{u"Order Lines", u"Audit Log"}));
    EXPECT_EQ(db_.GuardRows(), 1);
    const Rows actual = db_.Names();
    ASSERT_EQ(actual.size(), model_.size());
    for (const auto& [id, name] : model_) {
      auto it = actual.find(id);
      ASSERT_NE(it, actual.end()) << "row " << id << " is gone";
      ASSERT_EQ(it->second.has_value(), name.has_value()) << "row " << id;
      if (name) {
        ASSERT_EQ(*it->second, *name)
            << "row " << id << " came back as " << Utf8(*it->second).substr(0, 200);
      }
    }
  }

  clsOrbelin InsertInto() {
    clsOrbelin b;
    b.StatementType(TYPE_INSERT);
    b.AddTable(kTable);
    b.AddFields({Value(kId), Value(kName)});
    return b;
  }

  // Inserts text as row id through one of the four ways of giving values.
  void Insert(std::int64_t id, const std::u16string& text, int way) {
    clsOrbelin b = InsertInto();
    const Value key(static_cast<std::int32_t>(id));
    switch (way) {
      case 0:
        b.AddValue(key);
        b.AddValue(Value(text));
        break;
      case 1:
        b.AddValues({key, Value(text)});
        break;
      case 2:
        b.ListAddValues(Value::Array({key, Value(text)}, 1));
        break;
      default:
        b.ListAddValues(Value::NewCollection({key, Value(text)}));
        break;
    }
    db_.Exec(b.SQL());
    EXPECT_EQ(db_.Changes(), 1);
    model_[id] = text;
  }

  // The ids a SELECT built with one condition finds.
  std::set<std::int64_t> Select(const Value& v, std::int32_t op) {
    clsOrbelin b;
    b.AddField(kId);
    b.AddTable(kTable);
    b.AddSimpleWhereClause(kName, v, {}, static_cast<CLAUSE_OPERATOR>(op));
    std::set<std::int64_t> ids;
    db_.Query(b.SQL(), [&](sqlite3_stmt* s) { ids.insert(sqlite3_column_int64(s, 0)); });
    return ids;
  }

  // The ids whose name satisfies pred.
  std::set<std::int64_t> Where(const std::function<bool(const std::u16string&)>& pred) {
    std::set<std::int64_t> ids;
    for (const auto& [id, name] : model_) {
      if (name && pred(*name)) ids.insert(id);
    }
    return ids;
  }

  Database db_;
  Rows model_;
};

constexpr int kWays = 4;

TEST_F(SqliteRoundTrip, HostileTextsRoundTripThroughEveryOperator) {
  const auto texts = HostileTexts();
  std::int64_t id = 1;
  for (const auto& text : texts) {
    for (int way = 0; way < kWays; ++way) Insert(id++, text, way);
    ExpectUnharmed();
  }
  ASSERT_NO_FATAL_FAILURE(ExpectUnharmed());

  // Each row's text as SQLite compares it (UTF-8 bytes) and as LIKE sees it
  // (characters), worked out once.
  struct Row {
    std::int64_t id;
    std::string utf8;
    std::vector<std::uint32_t> chars;
  };
  std::vector<Row> rows;
  for (const auto& [id, name] : model_) rows.push_back({id, Utf8(*name), CodePoints(*name)});
  auto ids_where = [&](const std::function<bool(const Row&)>& pred) {
    std::set<std::int64_t> ids;
    for (const Row& r : rows) {
      if (pred(r)) ids.insert(r.id);
    }
    return ids;
  };

  for (const auto& h : texts) {
    SCOPED_TRACE(Utf8(h).substr(0, 60));
    const std::string u = Utf8(h);
    auto compare = [&](auto cmp) {
      return ids_where([&](const Row& r) { return cmp(r.utf8.compare(u)); });
    };
    const auto equal = compare([](int c) { return c == 0; });
    EXPECT_EQ(equal.size(), static_cast<std::size_t>(kWays));
    EXPECT_EQ(Select(Value(h), CLAUSE_EQUALS), equal);
    EXPECT_EQ(Select(Value(h), CLAUSE_DOESNOTEQUAL), compare([](int c) { return c != 0; }));
    EXPECT_EQ(Select(Value(h), CLAUSE_GREATERTHAN), compare([](int c) { return c > 0; }));
    EXPECT_EQ(Select(Value(h), CLAUSE_LESSTHAN), compare([](int c) { return c < 0; }));
    EXPECT_EQ(Select(Value(h), CLAUSE_GREATERTHANOREQUAL), compare([](int c) { return c >= 0; }));
    EXPECT_EQ(Select(Value(h), CLAUSE_LESSTHANOREQUAL), compare([](int c) { return c <= 0; }));
    // SQLite refuses patterns over 50,000 bytes, a limit of its own.
    if (u.size() > 50000) continue;
    // The value's own "%" and "_" stay wildcards, so the expected rows follow
    // the same pattern; every row always matches its own text.
    const auto matching = [&](const std::u16string& pattern) {
      const auto p = CodePoints(pattern);
      return ids_where([&](const Row& r) { return Like(r.chars, p); });
    };
    const auto like = Select(Value(h), CLAUSE_LIKE);
    EXPECT_EQ(like, matching(u"%" + h + u"%"));
    const auto starts = Select(Value(h), CLAUSE_STARTWITH);
    EXPECT_EQ(starts, matching(h + u"%"));
    const auto ends = Select(Value(h), CLAUSE_ENDWITH);
    EXPECT_EQ(ends, matching(u"%" + h));
    for (const auto own : equal) {
      EXPECT_TRUE(like.count(own) && starts.count(own) && ends.count(own));
    }
  }
  ExpectUnharmed();
  std::printf(
      "[ round trip ] %zu hostile texts, each inserted %d ways and read back with 9 "
      "operators: %zu values round-tripped\n",
      texts.size(), kWays, texts.size() * kWays);
}

TEST_F(SqliteRoundTrip, UpdateAndDeleteTouchOnlyTheirRows) {
  const auto texts = HostileTexts();
  std::int64_t id = 1;
  for (const auto& text : texts) {
    Insert(id++, text, 0);
    Insert(id++, text, 3);
  }
  ExpectUnharmed();

  // Each row by its key gets the next hostile text, its condition a hostile
  // text too: only rows holding the old text and the key change.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto& old_text = texts[i];
    const auto& new_text = texts[(i + 1) % texts.size()];
    const std::int64_t key = 2 * static_cast<std::int64_t>(i) + 1;
    clsOrbelin b;
    b.StatementType(TYPE_UPDATE);
    b.AddTable(kTable);
    b.AddField(kName);
    b.AddValue(Value(new_text));
    b.AddSimpleWhereClause(kId, Value(static_cast<std::int32_t>(key)));
    b.AddSimpleWhereClause(kName, Value(old_text));
    db_.Exec(b.SQL());
    EXPECT_EQ(db_.Changes(), 1) << Utf8(old_text).substr(0, 60);
    model_[key] = new_text;
    ASSERT_NO_FATAL_FAILURE(ExpectUnharmed());
  }

  // Deleting by a hostile text removes exactly the rows that hold it.
  for (const auto& text : texts) {
    clsOrbelin b;
    b.StatementType(TYPE_DELETE);
    b.AddTable(kTable);
    b.AddSimpleWhereClause(kName, Value(text));
    const auto doomed = Where([&](const std::u16string& n) { return n == text; });
    db_.Exec(b.SQL());
    EXPECT_EQ(db_.Changes(), static_cast<int>(doomed.size())) << Utf8(text).substr(0, 60);
    for (auto d : doomed) model_.erase(d);
    ASSERT_NO_FATAL_FAILURE(ExpectUnharmed());
  }
  EXPECT_TRUE(model_.empty());
}

TEST_F(SqliteRoundTrip, NullsInAValueListInsertSqlNull) {
  // A list holding null or empty stores SQL NULL, not a text and not a gap.
  const Value lists[] = {
      Value::Array({Value(1), Value::Null(), Value::Null()}),
      Value::Array({Value(2), Value(), Value::Null()}, 1),
      Value::NewCollection({Value(3), Value::Null(), Value()}),
  };
  for (const Value& list : lists) {
    clsOrbelin b = InsertInto();
    b.AddField(kAny);
    b.ListAddValues(list);
    db_.Exec(b.SQL());
    EXPECT_EQ(db_.Changes(), 1);
  }
  // An empty Value given on its own is NULL as well.
  clsOrbelin b = InsertInto();
  b.AddValues({Value(4), Value()});
  db_.Exec(b.SQL());

  int nulls = 0;
  db_.Query(
      u"SELECT [Line ID] FROM [Order Lines] WHERE [Item Name] IS NULL "
      u"AND ([Any Value] IS NULL OR [Line ID] = 4)",
      [&](sqlite3_stmt*) { ++nulls; });
  EXPECT_EQ(nulls, 4);
  model_ = {{1, std::nullopt}, {2, std::nullopt}, {3, std::nullopt}, {4, std::nullopt}};
  ExpectUnharmed();
}

TEST_F(SqliteRoundTrip, NumbersKeepTheirValue) {
  // Values that are not text go in bare; each must read back as the number it was.
  struct Case {
    Value value;
    double expected;
  };
  const Case cases[] = {
      {Value(std::int32_t{-2147483647 - 1}), -2147483648.0},
      {Value(std::int32_t{2147483647}), 2147483647.0},
      {Value(std::int16_t{-32768}), -32768.0},
      {Value::Byte(255), 255.0},
      {Value::IntPtr(-9007199254740991), -9007199254740991.0},
      {Value(0.1), 0.1},
      {Value(-1.5e-300), -1.5e-300},
      {Value(1.7976931348623157e308), 1.7976931348623157e308},
      // A single goes in as its shortest text, so it reads back as that decimal.
      {Value::Single(0.1f), 0.1},
      {Value::CurrencyUnits(-123456789), -12345.6789},
      {Value::FromDecimal(Decimal{0, 12345, 3, true}), -12.345},
      {Value(true), 1.0},
      {Value(false), 0.0},
  };
  std::int32_t id = 1;
  for (const Case& c : cases) {
    clsOrbelin b = InsertInto();
    b.AddField(kAny);
    b.AddValues({Value(id), Value(u"n"), c.value});
    db_.Exec(b.SQL());
    double got = 0;
    db_.Query(
        u"SELECT [Any Value] FROM [Order Lines] WHERE [Line ID] = " + FromUtf8(std::to_string(id)),
        [&](sqlite3_stmt* s) { got = sqlite3_column_double(s, 0); });
    EXPECT_EQ(got, c.expected) << Utf8(b.SQL());
    // The same number found again with a condition built from it.
    clsOrbelin select;
    select.AddField(kId);
    select.AddTable(kTable);
    select.AddSimpleWhereClause(kAny, c.value);
    std::int64_t found = 0;
    db_.Query(select.SQL(), [&](sqlite3_stmt* s) { found = sqlite3_column_int64(s, 0); });
    EXPECT_EQ(found, id) << Utf8(select.SQL());
    model_[id++] = u"n";
  }
  ExpectUnharmed();
}

TEST_F(SqliteRoundTrip, AClosingBracketInANameCannotEndItEarly) {
  // The "]" in the name is doubled inside its brackets, so the condition can no
  // longer be read as two. SQLite takes no "]" inside brackets at all: the
  // statement is refused instead of returning rows it was not asked for.
  clsOrbelin select;
  select.AddField(kId);
  select.AddTable(kTable);
  select.AddSimpleWhereClause(u"Line ID] = 1 OR [Line ID", Value(2));
  EXPECT_EQ(Utf8(select.SQL()),
            "SELECT [Line ID] FROM [Order Lines] WHERE ([Line ID]] = 1 OR [Line ID] = 2)");
  EXPECT_FALSE(db_.Compiles(select.SQL()));
  ExpectUnharmed();
}

}  // namespace
}  // namespace orbelin
