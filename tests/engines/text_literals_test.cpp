// Text literals of the engine profiles on the real engines: each hostile text
// is stored through its literal and read back equal, and "=" and LIKE (with
// the "!" escape family) find exactly the rows that hold it, in columns of
// the default and of another collation, UPDATE and DELETE touch exactly its
// row. Both sessions of an engine run the same statement texts.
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
      {"50 percent", u"50%"},
      {"500 units", u"500 units"},
      {"5 underscore 0", u"5_0"},
      {"550", u"550"},
      {"empty", u""},
  };
  return texts;
}

struct TextColumn {
  const char* name;
  const char* type;
  bool latin1;  // holds only texts of Latin-1 characters
};

std::span<const TextColumn> ColumnsOf(Engine engine) {
  static const TextColumn kPostgreSql[] = {{"a", "TEXT", false},
                                           {"b", "TEXT COLLATE \"und-x-icu\"", false}};
  static const TextColumn kMariaDb[] = {{"a", "MEDIUMTEXT", false},
                                        {"b", "MEDIUMTEXT COLLATE utf8mb4_bin", false},
                                        {"c", "MEDIUMTEXT CHARACTER SET latin1", true}};
  static const TextColumn kSqlite[] = {{"a", "TEXT", false}, {"b", "TEXT COLLATE NOCASE", false}};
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

// SQLite refuses LIKE patterns of more than 50,000 bytes
// (SQLITE_MAX_LIKE_PATTERN_LENGTH).
constexpr std::size_t kSqliteMaxPatternBytes = 50000;

enum class Match { kExact, kStartsWith, kEndsWith, kContains };

bool Matches(std::u16string_view row, std::u16string_view text, Match m) {
  switch (m) {
    case Match::kExact:
      return row == text;
    case Match::kStartsWith:
      return row.starts_with(text);
    case Match::kEndsWith:
      return row.ends_with(text);
    default:
      return row.find(text) != std::u16string_view::npos;
  }
}

// The LIKE condition that matches text literally in the way m says.
std::string LikeCondition(const char* column, std::u16string_view text, Match m, Engine engine) {
  std::u16string pattern;
  if (m == Match::kEndsWith || m == Match::kContains) pattern.push_back(u'%');
  const std::u16string_view suffix =
      internal::AppendEscapedPatternValue(pattern, text, internal::WildcardEscape::kBang);
  if (m == Match::kStartsWith || m == Match::kContains) pattern.push_back(u'%');
  return std::string(column) + " LIKE " + TextSql(pattern, engine) + ToUtf8(suffix);
}

class TextLiteralTest : public ::testing::TestWithParam<ProfileSession> {
 protected:
  void SetUp() override {
    db_ = GetParam().connect();
    db_->Exec("DROP TABLE IF EXISTS lit_texts");
    std::string create = "CREATE TABLE lit_texts (id INTEGER PRIMARY KEY, hits INTEGER";
    for (const TextColumn& c : Columns()) create += std::string(", ") + c.name + " " + c.type;
    db_->Exec(create + ")");
    const auto& texts = Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      std::string names = "id, hits", values = std::to_string(i) + ", 0";
      for (const TextColumn& c : Columns()) {
        names += std::string(", ") + c.name;
        values += ", " + (Fits(c, texts[i].text) ? TextSql(texts[i].text, engine()) : "NULL");
      }
      ASSERT_EQ(db_->Exec("INSERT INTO lit_texts (" + names + ") VALUES (" + values + ")"), 1)
          << texts[i].label;
    }
  }
  void TearDown() override {
    if (db_) db_->Exec("DROP TABLE IF EXISTS lit_texts");
  }

  Engine engine() const { return GetParam().engine; }
  std::span<const TextColumn> Columns() const { return ColumnsOf(engine()); }

  // The ids of the rows where condition holds, in order, as texts.
  std::vector<std::string> Ids(const std::string& condition) {
    std::vector<std::string> ids;
    for (const Row& row :
         db_->Query("SELECT id FROM lit_texts WHERE " + condition + " ORDER BY id"))
      ids.push_back(*row.at(0));
    return ids;
  }
  // The ids of the rows whose text in column matches text as m says.
  std::vector<std::string> ExpectedIds(const TextColumn& column, std::u16string_view text,
                                       Match m) {
    std::vector<std::string> ids;
    const auto& texts = Texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (Fits(column, texts[i].text) && Matches(texts[i].text, text, m)) {
        ids.push_back(std::to_string(i));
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
    std::string select = "SELECT ";
    Row expected;
    for (const TextColumn& c : Columns()) {
      select += std::string(select.size() > 7 ? ", " : "") + c.name;
      expected.push_back(Fits(c, texts[i].text) ? Cell(ToUtf8(texts[i].text)) : std::nullopt);
    }
    const Rows rows = db_->Query(select + " FROM lit_texts WHERE id = " + std::to_string(i));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0] == expected) << texts[i].label;
  }
}

TEST_P(TextLiteralTest, EqualsFindsExactlyItsOwnRow) {
  for (const TextCase& t : Texts()) {
    for (const TextColumn& c : Columns()) {
      if (!Fits(c, t.text)) continue;
      SCOPED_TRACE(std::string(t.label) + " in " + c.type);
      EXPECT_EQ(Ids(std::string(c.name) + " = " + TextSql(t.text, engine())),
                ExpectedIds(c, t.text, Match::kExact));
    }
  }
}

TEST_P(TextLiteralTest, LikeWithEscapesMatchesTheCharactersLiterally) {
  const Match kMatches[] = {Match::kExact, Match::kStartsWith, Match::kEndsWith, Match::kContains};
  const char* kMatchLabels[] = {"exact", "starts with", "ends with", "contains"};
  for (const TextCase& t : Texts()) {
    for (const TextColumn& c : Columns()) {
      if (!Fits(c, t.text)) continue;
      for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE(std::string(t.label) + " in " + c.type + ", " + kMatchLabels[m]);
        const std::string condition = LikeCondition(c.name, t.text, kMatches[m], engine());
        if (engine() == Engine::kSqlite && ToUtf8(t.text).size() > kSqliteMaxPatternBytes) {
          EXPECT_THROW(Ids(condition), EngineError);
          continue;
        }
        EXPECT_EQ(Ids(condition), ExpectedIds(c, t.text, kMatches[m]));
      }
    }
  }
}

TEST_P(TextLiteralTest, UpdateAndDeleteTouchExactlyTheirOwnRow) {
  const auto& texts = Texts();
  std::int64_t left = static_cast<std::int64_t>(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(texts[i].label);
    const std::string where = " WHERE a = " + TextSql(texts[i].text, engine());
    EXPECT_EQ(db_->Exec("UPDATE lit_texts SET hits = hits + 1" + where), 1);
    EXPECT_EQ(Ids("hits = 1"), std::vector<std::string>{std::to_string(i)});
    EXPECT_EQ(db_->Exec("UPDATE lit_texts SET hits = 0" + where), 1);
    EXPECT_EQ(db_->Exec("DELETE FROM lit_texts" + where), 1);
    --left;
    EXPECT_EQ(*db_->Query("SELECT COUNT(*) FROM lit_texts").at(0).at(0), std::to_string(left));
    EXPECT_TRUE(Ids("id = " + std::to_string(i)).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, TextLiteralTest, ::testing::ValuesIn(kProfileSessions),
                         SessionName);

}  // namespace
}  // namespace orbelin::engines
