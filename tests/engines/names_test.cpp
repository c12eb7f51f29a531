// Names of the engine profiles on the real engines: each hostile name serves
// as a table and a column name in CREATE, INSERT, UPDATE and SELECT, alone,
// with its table prefix and given in brackets, and the catalog keeps exactly
// the name meant. FULL JOIN runs where the profile says the engine has it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engines/engine_connection.hpp"
#include "engines/profile_engines.hpp"
#include "orbelin/error.hpp"

namespace orbelin::engines {
namespace {

using internal::Engine;

struct NameCase {
  const char* label;
  const char16_t* name;
  // The name PostgreSQL keeps: a bare name folded to lower case.
  const char16_t* postgresql_catalog;
};

const NameCase kNames[] = {
    {"blank", u"Full Name", u"Full Name"},
    {"user", u"user", u"user"},
    {"order", u"order", u"order"},
    {"select", u"select", u"select"},
    {"group", u"group", u"group"},
    {"key", u"key", u"key"},
    {"reserved in upper case", u"ORDER", u"ORDER"},
    {"mixed case", u"MixedCase", u"mixedcase"},
    {"latin-1 letters", u"Gr\u00FC\u00DFe", u"gr\u00FC\u00DFe"},
    {"CJK", u"\u6771\u4EAC", u"\u6771\u4EAC"},
    {"double quote", u"a\"b", u"a\"b"},
    {"backquote", u"a`b", u"a`b"},
    {"closing bracket", u"a]b", u"a]b"},
    {"opening bracket", u"a[b", u"a[b"},
    {"apostrophe", u"it's", u"it's"},
    {"character set introducer", u"_latin1", u"_latin1"},
    {"digit first", u"1st", u"1st"},
};

// The name as a client coming from Access or SQL Server writes it: in
// brackets, each "]" doubled.
std::u16string InBrackets(std::u16string_view name) {
  std::u16string out = u"[";
  for (const char16_t c : name) {
    out.push_back(c);
    if (c == u']') out.push_back(c);
  }
  return out + u"]";
}

class NameTest : public ::testing::TestWithParam<ProfileSession> {
 protected:
  void SetUp() override { db_ = GetParam().connect(); }

  Engine engine() const { return GetParam().engine; }
  std::string Name(std::u16string_view name) const { return NameSql(name, engine()); }
  std::string Column(std::u16string_view field, std::u16string_view table) const {
    std::u16string out;
    internal::AppendEngineColumnText(out, field, table, engine(), true);
    return ToUtf8(out);
  }

  // The names of the table's columns as the catalog keeps them, but "id".
  Rows CatalogColumns(const std::u16string& table) {
    const std::string t = ToUtf8(table);
    switch (engine()) {
      case Engine::kPostgreSql:
        return db_->Query(
            "SELECT column_name FROM information_schema.columns WHERE table_name = $1 "
            "AND column_name <> 'id'",
            {t});
      case Engine::kMySql:
        return db_->Query(
            "SELECT column_name FROM information_schema.columns WHERE table_schema = DATABASE() "
            "AND table_name = ? AND column_name <> 'id'",
            {t});
      default:
        return db_->Query("SELECT name FROM pragma_table_info(?) WHERE name <> 'id'", {t});
    }
  }

  std::unique_ptr<EngineConnection> db_;
};

TEST_P(NameTest, EachNameAsTableAndColumn) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.label);
    const std::string table = Name(c.name);
    db_->Exec("DROP TABLE IF EXISTS " + table);
    db_->Exec("CREATE TABLE " + table + " (id INTEGER, " + Name(c.name) + " VARCHAR(20))");
    for (const char* v : {"1, 'v1'", "2, 'v2'"}) {
      ASSERT_EQ(
          db_->Exec("INSERT INTO " + table + " (id, " + Name(c.name) + ") VALUES (" + v + ")"), 1);
    }
    EXPECT_EQ(db_->Exec("UPDATE " + table + " SET " + Name(c.name) + " = 'w2' WHERE " +
                        Column(c.name, c.name) + " = 'v2'"),
              1);

    const Rows expected = {{"v1"}, {"w2"}};
    const std::string qualified =
        "SELECT " + Column(c.name, c.name) + " FROM " + table + " ORDER BY " + Name(c.name);
    EXPECT_EQ(db_->Query(qualified), expected) << qualified;
    const std::u16string bracketed = InBrackets(c.name);
    const std::string from_brackets = "SELECT " + Column(bracketed, bracketed) + " FROM " +
                                      Name(bracketed) + " ORDER BY " + Name(bracketed);
    EXPECT_EQ(db_->Query(from_brackets), expected) << from_brackets;

    // The table has the column's name, so the catalog keeps both alike.
    const std::u16string stored = engine() == Engine::kPostgreSql ? c.postgresql_catalog : c.name;
    EXPECT_EQ(CatalogColumns(stored), (Rows{{ToUtf8(stored)}}));
    db_->Exec("DROP TABLE " + table);
  }
}

TEST_P(NameTest, NamesBeyondTheBasicPlaneWhereTheEngineHoldsThem) {
  const std::u16string name = u"x\U0001F600";
  if (engine() == Engine::kMySql) {
    // MariaDB keeps names in a character set without the supplementary
    // planes: it refuses them quoted or not, and so does the profile.
    EXPECT_THROW(db_->Exec("CREATE TABLE `x\xF0\x9F\x98\x80` (id INTEGER)"), EngineError);
    try {
      Name(name);
      ADD_FAILURE() << "no error for a name MariaDB cannot hold";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrNameNotWritable);
    }
    return;
  }
  const std::string table = Name(name);
  db_->Exec("DROP TABLE IF EXISTS " + table);
  db_->Exec("CREATE TABLE " + table + " (id INTEGER)");
  EXPECT_EQ(db_->Exec("INSERT INTO " + table + " (id) VALUES (7)"), 1);
  EXPECT_EQ(db_->Query("SELECT id FROM " + Name(InBrackets(name))), (Rows{{"7"}}));
  db_->Exec("DROP TABLE " + table);
}

TEST_P(NameTest, FullJoinWhereTheProfileSaysTheEngineHasIt) {
  db_->Exec("DROP TABLE IF EXISTS join_left");
  db_->Exec("DROP TABLE IF EXISTS join_right");
  db_->Exec("CREATE TABLE join_left (id INTEGER)");
  db_->Exec("CREATE TABLE join_right (id INTEGER)");
  db_->Exec("INSERT INTO join_left (id) VALUES (1)");
  db_->Exec("INSERT INTO join_left (id) VALUES (2)");
  db_->Exec("INSERT INTO join_right (id) VALUES (2)");
  db_->Exec("INSERT INTO join_right (id) VALUES (3)");
  const std::string full_join =
      "SELECT join_left.id, join_right.id FROM join_left FULL JOIN join_right ON join_left.id = "
      "join_right.id ORDER BY COALESCE(join_left.id, join_right.id)";
  if (internal::EngineHasFullJoin(engine())) {
    const Rows expected = {{"1", std::nullopt}, {"2", "2"}, {std::nullopt, "3"}};
    EXPECT_EQ(db_->Query(full_join), expected);
  } else {
    EXPECT_THROW(db_->Query(full_join), EngineError);
  }
  db_->Exec("DROP TABLE join_left");
  db_->Exec("DROP TABLE join_right");
}

INSTANTIATE_TEST_SUITE_P(Engines, NameTest, ::testing::ValuesIn(kProfileSessions), SessionName);

}  // namespace
}  // namespace orbelin::engines
