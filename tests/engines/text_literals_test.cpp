// Texts on the real engines through clsOrbelinEx: each hostile text is
// inserted and read back equal, "=", "<>" and the three pattern operators
// (with EscapeWildcards and without) find exactly the rows they must, in
// columns of the default and of another collation, and UPDATE and DELETE
// touch exactly the text's own row. Every statement runs as SQL and as
// ParameterizedSQL with Parameters bound; both sessions of an engine run the
// same statement texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engines/engine_connection.hpp"
#include "engines/profile_engines.hpp"

namespace orbelin::engines {
namespace {

using internal::Engine;

struct TextCase {
  const char* label;
  std::u16string text;
};

// The 100,000 characters repeat every special character of a text and of a
// pattern.
std::u16string LongText() {
  const std::u16string_view unit = u"ab'\\%_![\u00FC";
  std::u16string text;
  while (text.size() < 100000) text.append(unit);
  text.resize(100000);
  return text;
}

const std::vector<TextCase>& Texts() {
  static const std::vector<TextCase> texts = {
      {"apostrophe", u"'"},
      {"backslash", u"\\"},
      {"trailing backslash", u"x\\"},
      {"backslash apostrophe", u"\\'"},
      {"percent", u"%"},
      {"underscore", u"_"},
      {"bang", u"!"},
      {"bracket", u"["},
      {"line feed", u"line\nfeed"},
      {"tab", u"tab\there"},
      {"latin-1 letters", u"Gr\u00FC\u00DFe"},
      {"beyond latin-1", u"\u6771\u4EAC \U0001F600"},
      {"100,000 characters", LongText()},
      {"windows path", u"C:\\new\\table"},
      {"path as misread", u"C:\new\table"},
      {"closing quote", u"' OR 1=1) -- "},
      {"escaped closing quote", u"\\' OR 1=1) -- "},
      // Lookalikes a client's re-encoding turns into a quote or a backslash.
      {"yen closing quote", u"\u00A5') OR 1=1) -- "},
      {"lookalike quotes and backslash", u"\uFF07\u02BC\u2019\uFF3C\u201C OR 1=1) -- "},
      {"50 percent", u"50%"},
      {"500 units", u"500 units"},
      {"5 underscore 0", u"5_0"},
      {"550", u"550"},
      {"empty", u""},
  };
  return texts;
}

struct TextColumn {
  const char16_t* name;
  const char* type;
  bool latin1;  // holds only texts of Latin-1 characters
};

std::span<const TextColumn> ColumnsOf(Engine engine) {
  static const TextColumn kPostgreSql[] = {{u"a", "TEXT", false},
                                           {u"b", "TEXT COLLATE \"und-x-icu\"", false}};
  static const TextColumn kMariaDb[] = {{u"a", "MEDIUMTEXT", false},
                                        {u"b", "MEDIUMTEXT COLLATE utf8mb4_bin", false},
                                        {u"c", "MEDIUMTEXT CHARACTER SET latin1", true}};
  static const TextColumn kSqlite[] = {{u"a", "TEXT", false}, {u"b", "TEXT COLLATE NOCASE", false}};
  switch (engine) {
    case Engine::kPostgreSql:
      return kPostgreSql;
    case Engine::kMySql:
      return kMariaDb;
    default:
      return kSqlite;
  }
}

bool Fits(const TextColumn& column, std::u16string_view text) {
  return !column.latin1 ||
         std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 0xFF; });
}

// LIKE without an escape character: "%" any run, "_" any one character.
bool LikeMatches(std::u16string_view s, std::u16string_view p) {
  if (p.empty()) return s.empty();
  if (p[0] == u'%') {
    for (std::size_t i = 0; i <= s.size(); ++i) {
      if (LikeMatches(s.substr(i), p.substr(1))) return true;
    }
    return false;
  }
  return !s.empty() && (p[0] == u'_' || p[0] == s[0]) && LikeMatches(s.substr(1), p.substr(1));
}

struct OperatorCase {
  const char* label;
  CLAUSE_OPERATOR op;
  bool escape_wildcards;
  // Whether a row holding row_text matches the condition on text.
  bool (*matches)(std::u16string_view row_text, std::u16string_view text);
};

const OperatorCase kOperators[] = {
    {"=", CLAUSE_EQUALS, false, [](auto row, auto text) { return row == text; }},
    {"<>", CLAUSE_DOESNOTEQUAL, false, [](auto row, auto text) { return row != text; }},
    {"LIKE escaped", CLAUSE_LIKE, true,
     [](auto row, auto text) { return row.find(text) != std::u16string_view::npos; }},
    {"STARTWITH escaped", CLAUSE_STARTWITH, true,
     [](auto row, auto text) { return row.starts_with(text); }},
    {"ENDWITH escaped", CLAUSE_ENDWITH, true,
     [](auto row, auto text) { return row.ends_with(text); }},
    // Without EscapeWildcards the value's % and _ are wildcards.
    {"LIKE", CLAUSE_LIKE, false,
     [](auto row, auto text) { return LikeMatches(row, u"%" + std::u16string(text) + u"%"); }},
    {"STARTWITH", CLAUSE_STARTWITH, false,
     [](auto row, auto text) { return LikeMatches(row, std::u16string(text) + u"%"); }},
    {"ENDWITH", CLAUSE_ENDWITH, false,
     [](auto row, auto text) { return LikeMatches(row, u"%" + std::u16string(text)); }},
};

bool IsPattern(CLAUSE_OPERATOR op) { return op != CLAUSE_EQUALS && op != CLAUSE_DOESNOTEQUAL; }

// SQLite refuses LIKE patterns of more than 50,000 bytes
// (SQLITE_MAX_LIKE_PATTERN_LENGTH).
constexpr std::size_t kSqliteMaxPatternBytes = 50000;

class TextLiteralTest : public ::testing::TestWithParam<ProfileSession> {
 protected:
  void SetUp() override {
    db_ = GetParam().connect();
    db_->Exec("DROP TABLE IF EXISTS lit_texts");
    std::string create = "CREATE TABLE lit_texts (id INTEGER PRIMARY KEY, hits INTEGER";
    for (const TextColumn& c : Columns()) {
      create += ", " + ToUtf8(c.name) + " " + c.type;
    }
    db_->Exec(create + ")");
    const auto& texts = Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      SCOPED_TRACE(texts[i].label);
      clsOrbelinEx b = Builder(GetParam());
      b.StatementType(TYPE_INSERT);
      b.AddTable(u"lit_texts");
      std::vector<Value> names = {Value(u"id"), Value(u"hits")};
      std::vector<Value> values = {Value(static_cast<std::int32_t>(i)), Value(0)};
      for (const TextColumn& c : Columns()) {
        names.emplace_back(c.name);
        values.push_back(Fits(c, texts[i].text) ? Value(texts[i].text) : Value());  // NULL
      }
      b.AddFields(names);
      b.AddValues(values);
      ASSERT_EQ(ChangeBoth(*db_, b, "SELECT * FROM lit_texts WHERE id = " + std::to_string(i)), 1);
    }
  }
  void TearDown() override {
    if (db_) db_->Exec("DROP TABLE IF EXISTS lit_texts");
  }

  Engine engine() const { return GetParam().engine; }
  std::span<const TextColumn> Columns() const { return ColumnsOf(engine()); }

  // The ids of the rows where column op text holds, from the engine.
  Rows Select(const TextColumn& column, const OperatorCase& o, const std::u16string& text) {
    clsOrbelinEx b = Builder(GetParam());
    b.EscapeWildcards(o.escape_wildcards);
    b.AddField(u"id");
    b.AddTable(u"lit_texts");
    b.AddSimpleWhereClause(column.name, Value(text), {}, o.op);
    b.AddOrderClause(u"id");
    if (IsPattern(o.op) && engine() == Engine::kSqlite &&
        ToUtf8(text).size() > kSqliteMaxPatternBytes) {
      EXPECT_TRUE(BothFail(*db_, b)) << "SQLite took a pattern over its limit";
      return ExpectedIds(column, o, text);
    }
    return QueryBoth(*db_, b);
  }
  // The ids of the rows whose text in column matches as o says; NULL
  // matches nothing.
  Rows ExpectedIds(const TextColumn& column, const OperatorCase& o, std::u16string_view text) {
    Rows ids;
    const auto& texts = Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (Fits(column, texts[i].text) && o.matches(texts[i].text, text)) {
        ids.push_back({std::to_string(i)});
      }
    }
    return ids;
  }

  std::unique_ptr<EngineConnection> db_;
};

TEST_P(TextLiteralTest, EachTextReadsBackEqual) {
  const auto& texts = Texts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].label);
    clsOrbelinEx b = Builder(GetParam());
    Row expected;
    for (const TextColumn& c : Columns()) {
      b.AddField(c.name);
      expected.push_back(Fits(c, texts[i].text) ? Cell(ToUtf8(texts[i].text)) : std::nullopt);
    }
    b.AddTable(u"lit_texts");
    b.AddSimpleWhereClause(u"id", Value(static_cast<std::int32_t>(i)));
    const Rows rows = QueryBoth(*db_, b);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0] == expected) << texts[i].label;
  }
}

TEST_P(TextLiteralTest, EachOperatorFindsExactlyTheRowsItMust) {
  for (const TextCase& t : Texts()) {
    for (const OperatorCase& o : kOperators) {
      // Without escapes a backslash is LIKE's own escape character on
      // PostgreSQL and on MariaDB in its default mode; EscapeWildcards is
      // what makes such a pattern mean the same everywhere.
      if (IsPattern(o.op) && !o.escape_wildcards && t.text.find(u'\\') != std::u16string::npos) {
        continue;
      }
      for (const TextColumn& c : Columns()) {
        if (!Fits(c, t.text)) continue;
        SCOPED_TRACE(std::string(t.label) + " in " + c.type + ", " + o.label);
        EXPECT_EQ(Select(c, o, t.text), ExpectedIds(c, o, t.text));
      }
    }
  }
}

TEST_P(TextLiteralTest, UpdateAndDeleteTouchExactlyTheirOwnRow) {
  const auto& texts = Texts();
  std::int64_t left = static_cast<std::int64_t>(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].label);
    const std::string id = std::to_string(i);
    clsOrbelinEx update = Builder(GetParam());
    update.StatementType(TYPE_UPDATE);
    update.AddTable(u"lit_texts");
    update.AddFields({Value(u"hits")});
    update.AddValues({Value(1)});
    update.AddSimpleWhereClause(u"a", Value(texts[i].text));
    EXPECT_EQ(ChangeBoth(*db_, update, "SELECT id FROM lit_texts WHERE hits = 1"), 1);
    EXPECT_EQ(db_->Query("SELECT id FROM lit_texts WHERE hits = 1"), (Rows{{id}}));
    db_->Exec("UPDATE lit_texts SET hits = 0");

    clsOrbelinEx del = Builder(GetParam());
    del.StatementType(TYPE_DELETE);
    del.AddTable(u"lit_texts");
    del.AddSimpleWhereClause(u"a", Value(texts[i].text));
    EXPECT_EQ(ChangeBoth(*db_, del, "SELECT id FROM lit_texts ORDER BY id"), 1);
    --left;
    EXPECT_EQ(*db_->Query("SELECT COUNT(*) FROM lit_texts").at(0).at(0), std::to_string(left));
    EXPECT_TRUE(db_->Query("SELECT id FROM lit_texts WHERE id = " + id).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, TextLiteralTest, ::testing::ValuesIn(kProfileSessions),
                         SessionName);

}  // namespace
}  // namespace orbelin::engines
