// Names on the real engines through clsOrbelinEx: each hostile name serves as
// a table and a column name in INSERT, UPDATE, SELECT columns, ORDER BY and a
// join, alone, with its table prefix and given in brackets, and the catalog
// keeps exactly the name meant. Every join type runs where the engine has
// it, and a written FROM clause. Each statement runs as SQL and as
// ParameterizedSQL with Parameters bound.
#include <gtest/gtest.h>

#include <algorithm>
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

  // Creates the table name with the columns id and name (VARCHAR) by hand.
  void Create(std::u16string_view table, std::u16string_view column, const char* type) {
    db_->Exec("DROP TABLE IF EXISTS " + Name(table));
    db_->Exec("CREATE TABLE " + Name(table) + " (id INTEGER, " + Name(column) + " " + type + ")");
  }
  void Insert(std::u16string_view table, std::u16string_view column, const Value& id,
              const Value& value) {
    clsOrbelinEx b = Builder(GetParam());
    b.StatementType(TYPE_INSERT);
    b.AddTable(table);
    b.AddFields({Value(u"id"), Value(std::u16string(column))});
    b.AddValues({id, value});
    EXPECT_EQ(ChangeBoth(*db_, b, "SELECT COUNT(*) FROM " + Name(table)), 1);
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
    const std::u16string name = c.name;
    Create(name, name, "VARCHAR(20)");
    Insert(name, name, Value(1), Value(u"v1"));
    Insert(name, name, Value(2), Value(u"v2"));

    clsOrbelinEx update = Builder(GetParam());
    update.StatementType(TYPE_UPDATE);
    update.AddTable(name);
    update.AddFields({Value(name)});
    update.AddValues({Value(u"w2")});
    update.AddSimpleWhereClause(name, Value(u"v2"), name);
    EXPECT_EQ(ChangeBoth(*db_, update, "SELECT id FROM " + Name(name) + " ORDER BY id"), 1);

    const Rows expected = {{"v1"}, {"w2"}};
    for (const std::u16string& given : {name, InBrackets(name)}) {
      SCOPED_TRACE(ToUtf8(given));
      clsOrbelinEx select = Builder(GetParam());
      select.AddField(given, given);
      select.AddTable(given);
      select.AddOrderClause(given, Value(false), given);
      EXPECT_EQ(QueryBoth(*db_, select), expected);
    }

    // A join on the name, with a second table named after it.
    const std::u16string other = name + u" 2";
    Create(other, name, "INTEGER");
    Insert(other, name, Value(10), Value(2));
    clsOrbelinEx join = Builder(GetParam());
    join.AddField(u"id", other);
    join.AddField(name, name);
    join.SetupJoin(name, u"id", other, name, CLAUSE_EQUALS, INNER_JOIN);
    join.AddSimpleWhereClause(name, Value(u"w2"), name);
    EXPECT_EQ(QueryBoth(*db_, join), (Rows{{"10", "w2"}}));

    // The table has the column's name, so the catalog keeps both alike.
    const std::u16string stored = engine() == Engine::kPostgreSql ? c.postgresql_catalog : name;
    EXPECT_EQ(CatalogColumns(stored), (Rows{{ToUtf8(stored)}}));
    db_->Exec("DROP TABLE " + Name(name));
    db_->Exec("DROP TABLE " + Name(other));
  }
}

TEST_P(NameTest, NamesBeyondTheBasicPlaneWhereTheEngineHoldsThem) {
  const std::u16string name = u"x\U0001F600";
  if (engine() == Engine::kMySql) {
    // MariaDB keeps names in a character set without the supplementary
    // planes: it refuses them quoted or not, and so does the profile.
    EXPECT_THROW(db_->Exec("CREATE TABLE `x\xF0\x9F\x98\x80` (id INTEGER)"), EngineError);
    clsOrbelinEx b = Builder(GetParam());
    try {
      b.AddTable(name);
      ADD_FAILURE() << "no error for a name MariaDB cannot hold";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), kErrNameNotWritable);
    }
    return;
  }
  Create(name, u"v", "INTEGER");
  Insert(name, u"v", Value(7), Value(8));
  clsOrbelinEx b = Builder(GetParam());
  b.AddField(u"v");
  b.AddTable(InBrackets(name));
  EXPECT_EQ(QueryBoth(*db_, b), (Rows{{"8"}}));
  db_->Exec("DROP TABLE " + Name(name));
}

TEST_P(NameTest, EachJoinTypeTheEngineHasAndAWrittenFromClause) {
  Create(u"join_left", u"v", "INTEGER");
  Create(u"join_right", u"v", "INTEGER");
  Insert(u"join_left", u"v", Value(1), Value(1));
  Insert(u"join_left", u"v", Value(2), Value(2));
  Insert(u"join_right", u"v", Value(2), Value(20));
  Insert(u"join_right", u"v", Value(3), Value(30));
  const Rows inner = {{"2", "2"}};
  const Rows left = {{"1", std::nullopt}, {"2", "2"}};
  const Rows right = {{"2", "2"}, {std::nullopt, "3"}};
  const Rows full = {{"1", std::nullopt}, {"2", "2"}, {std::nullopt, "3"}};
  const bool has_full = internal::EngineHasFullJoin(engine());
  const struct {
    JOIN_TYPE type;
    const Rows* rows;
  } cases[] = {{INNER_JOIN, &inner},
               {LEFT_JOIN, &left},
               {RIGHT_JOIN, &right},
               // An engine without FULL JOIN keeps the type it had.
               {FULL_JOIN, has_full ? &full : &inner}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    clsOrbelinEx b = Builder(GetParam());
    b.AddField(u"id", u"join_left");
    b.AddField(u"id", u"join_right");
    b.SetupJoin(u"join_left", u"id", u"join_right", u"id", CLAUSE_EQUALS, c.type);
    EXPECT_EQ(b.JoinType() == FULL_JOIN, c.type == FULL_JOIN && has_full);
    // Row order of an outer join is the engine's: sorted here.
    Rows rows = QueryBoth(*db_, b);
    std::sort(rows.begin(), rows.end(), [](const Row& x, const Row& y) {
      return x.at(0).value_or(x.at(1).value_or("")) < y.at(0).value_or(y.at(1).value_or(""));
    });
    EXPECT_EQ(rows, *c.rows) << DescribeRows(rows);
  }

  clsOrbelinEx written = Builder(GetParam());
  written.AddField(u"v", u"join_right");
  written.ComplexFromClause(u"FROM join_left JOIN join_right ON join_left.id = join_right.id");
  written.AddSimpleWhereClause(u"v", Value(2), u"join_left");
  EXPECT_EQ(QueryBoth(*db_, written), (Rows{{"20"}}));
  db_->Exec("DROP TABLE join_left");
  db_->Exec("DROP TABLE join_right");
}

INSTANTIATE_TEST_SUITE_P(Engines, NameTest, ::testing::ValuesIn(kProfileSessions), SessionName);

}  // namespace
}  // namespace orbelin::engines
