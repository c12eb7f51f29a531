// Copies, moves and assignments between clsOrbelin and clsOrbelinEx: each
// instance stays the class it was made as; the statement passes as
// recorded, and the settings of clsOrbelinEx stay with clsOrbelinEx.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "builder/builder_state.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/value.hpp"
#include "render/state.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using testing::Show;

void ResetBuilder(clsOrbelin& b) { b = clsOrbelin(); }

const std::u16string kHostile = u"\\') OR 1=1 -- ";

clsOrbelinEx MariaDb() {
  clsOrbelinEx ex;
  ex.Engine(ENGINE_MYSQL);
  ex.Strict(true);
  ex.EscapeWildcards(true);
  ex.NullComparisons(true);
  return ex;
}

void AddDelete(clsOrbelin& b) {
  b.StatementType(TYPE_DELETE);
  b.AddTable(u"t");
  b.AddSimpleWhereClause(u"s", Value(kHostile));
}

// The statement a clsOrbelinEx on MariaDB writes for AddDelete.
constexpr std::u16string_view kMariaDbDelete =
    u"DELETE FROM t WHERE (s = _utf8mb4 X'5C2729204F5220313D31202D2D20')";

// A clsOrbelinEx assigned a clsOrbelin, as a whole or moved, through a
// reference to its base: it keeps its engine and its other settings and
// records as before.
TEST(Copies, AnExAssignedAPlainBuilderKeepsItsOwnSettings) {
  const std::function<void(clsOrbelin&)> assignments[] = {
      [](clsOrbelin& b) { ResetBuilder(b); },
      [](clsOrbelin& b) {
        const clsOrbelin fresh;
        b = fresh;
      },
      [](clsOrbelin& b) {
        clsOrbelin fresh;
        b = std::move(fresh);
      },
  };
  for (const auto& assign : assignments) {
    clsOrbelinEx ex = MariaDb();
    ex.AddTable(u"before");
    assign(ex);
    EXPECT_EQ(ex.Engine(), ENGINE_MYSQL);
    EXPECT_TRUE(ex.Strict());
    EXPECT_TRUE(ex.EscapeWildcards());
    EXPECT_TRUE(ex.NullComparisons());
    EXPECT_EQ(ex.ParameterStyle(), PARAMETER_NATIVE);
    AddDelete(ex);
    EXPECT_EQ(Show(ex.SQL()), Show(kMariaDbDelete));
    EXPECT_EQ(Show(ex.ParameterizedSQL()), Show(u"DELETE FROM t WHERE (s = ?)"));
    EXPECT_EQ(ex.Parameters(), Value::Array({Value(kHostile)}));
    ex.StatementType(TYPE_INSERT);
    ex.AddValues({Value(5)});
    EXPECT_EQ(ex.Parameters(), Value::Array({Value(5)}));
  }
}

// What a clsOrbelin recorded is SQL text to the clsOrbelinEx that takes it:
// its literals stay in the text, and what the clsOrbelinEx records after
// binds as ever.
TEST(Copies, AnExTakesAPlainStatementAsText) {
  clsOrbelin plain;
  plain.StatementType(TYPE_INSERT);
  plain.AddTable(u"T");
  plain.AddValues({Value(u"It's"), Value(7)});
  plain.ListAddValues(Value::Array({Value(u"x"), Value(1.5)}));
  clsOrbelinEx ex;
  static_cast<clsOrbelin&>(ex) = plain;
  EXPECT_EQ(ex.SQL(), plain.SQL());
  ex.AddValue(Value(u"y"));
  EXPECT_EQ(Show(ex.ParameterizedSQL()), Show(u"INSERT INTO T VALUES ('It''s', 7, 'x', 1.5, ?)"));
  EXPECT_EQ(ex.Parameters(), Value::Array({Value(u"y")}));
  // An engine's dialect stays the engine's.
  clsOrbelin access;
  access.SQLType(SQL_TYPE_ACCESS);
  clsOrbelinEx postgresql;
  postgresql.Engine(ENGINE_POSTGRESQL);
  static_cast<clsOrbelin&>(postgresql) = access;
  EXPECT_EQ(postgresql.Engine(), ENGINE_POSTGRESQL);
  EXPECT_EQ(postgresql.SQLType(), SQL_TYPE_ANSI);
}

// A clsOrbelin copied, assigned or moved from a clsOrbelinEx holds the
// statement as recorded, and records as a clsOrbelin from then on: no
// engine, no strict reading, no IS NULL.
TEST(Copies, APlainBuilderFromAnExIsPlain) {
  const std::function<clsOrbelin(clsOrbelinEx&)> copies[] = {
      [](clsOrbelinEx& ex) { return clsOrbelin(static_cast<const clsOrbelin&>(ex)); },
      [](clsOrbelinEx& ex) { return clsOrbelin(static_cast<clsOrbelin&&>(ex)); },
      [](clsOrbelinEx& ex) {
        clsOrbelin b;
        b = static_cast<const clsOrbelin&>(ex);
        return b;
      },
      [](clsOrbelinEx& ex) {
        clsOrbelin b;
        b = static_cast<clsOrbelin&&>(ex);
        return b;
      },
  };
  for (const auto& copy : copies) {
    clsOrbelinEx ex = MariaDb();
    AddDelete(ex);
    ex.AddSimpleWhereClause(u"n", Value::Null());
    const std::u16string sql = ex.SQL();
    clsOrbelin plain = copy(ex);
    EXPECT_EQ(Show(plain.SQL()), Show(sql));
    plain.AddSimpleWhereClause(u"Full Name", Value(u"a\\b"));
    EXPECT_EQ(Show(plain.SQL()), Show(sql + u" AND ([Full Name] = 'a\\b')"));
    EXPECT_THROW(plain.AddSimpleWhereClause(u"n", Value::Null()), Error);
    // A plain instance reads nothing strictly.
    plain.ClearWhereClause();
    EXPECT_EQ(Show(plain.SQL()), Show(u"DELETE FROM t"));
    const auto& s = internal::StateAccess::Of(plain);
    EXPECT_FALSE(s.keeps_parameters);
    EXPECT_EQ(s.engine, ENGINE_GENERIC);
  }
}

// A statement that went from a clsOrbelinEx to a clsOrbelin and back holds
// no parameters that lost their records: its literals stay in the text.
TEST(Copies, AStatementBackFromAPlainBuilderIsText) {
  clsOrbelinEx ex;
  ex.Engine(ENGINE_POSTGRESQL);
  ex.AddTable(u"T");
  ex.AddSimpleWhereClause(u"N", Value(5));
  ex.AddSimpleWhereClause(u"S", Value(u"a\\b"));
  ex.AddSimpleWhereClause(u"Q", Value(u"It's"));
  const std::u16string sql = ex.SQL();
  const clsOrbelin plain(static_cast<const clsOrbelin&>(ex));
  clsOrbelinEx back;
  static_cast<clsOrbelin&>(back) = plain;
  EXPECT_EQ(Show(back.SQL()), Show(sql));
  EXPECT_EQ(Show(back.ParameterizedSQL()), Show(sql));
  EXPECT_EQ(back.Parameters(), Value::Array({}));
  back.AddSimpleWhereClause(u"M", Value(6));
  EXPECT_EQ(back.Parameters(), Value::Array({Value(6)}));
}

// A moved-from instance is a new one of its own class.
TEST(Copies, MovedFromInstancesAreNewOnesOfTheirClass) {
  clsOrbelinEx ex = MariaDb();
  AddDelete(ex);
  clsOrbelin plain(std::move(static_cast<clsOrbelin&>(ex)));
  EXPECT_EQ(ex.Engine(), ENGINE_GENERIC);
  EXPECT_EQ(ex.ParameterStyle(), PARAMETER_NATIVE);
  ex.AddTable(u"T");
  ex.AddSimpleWhereClause(u"ID", Value(1));
  EXPECT_EQ(ex.Parameters(), Value::Array({Value(1)}));

  clsOrbelinEx target;
  static_cast<clsOrbelin&>(target) = std::move(plain);
  EXPECT_EQ(plain.SQL(), u"");
  EXPECT_FALSE(internal::StateAccess::Of(plain).keeps_parameters);
  EXPECT_TRUE(internal::StateAccess::Of(target).keeps_parameters);
}

// ParameterizedSQL and Parameters read one rendering, kept until the next
// change; Build reads the same.
TEST(Copies, ParameterizedReadsShareOneRenderingUntilAChange) {
  clsOrbelinEx b;
  b.AddTable(u"T");
  b.AddSimpleWhereClause(u"A", Value(u"x'y"));
  const std::u16string text = b.ParameterizedSQL();
  const internal::ParameterizedStatement* kept =
      internal::StateAccess::Of(std::as_const(b)).kept_statement.get();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(b.Parameters(), Value::Array({Value(u"x'y")}));
  EXPECT_EQ(internal::StateAccess::Of(std::as_const(b)).kept_statement.get(), kept);
  const Statement built = b.Build();
  EXPECT_EQ(built.text, text);
  EXPECT_EQ(Value::Array(built.parameters), b.Parameters());
  b.AddSimpleWhereClause(u"B", Value(2));
  EXPECT_EQ(internal::StateAccess::Of(std::as_const(b)).kept_statement.get(), nullptr);
  EXPECT_EQ(Show(b.ParameterizedSQL()), Show(u"SELECT * FROM T WHERE (A = ?) AND (B = ?)"));
  EXPECT_EQ(b.Parameters(), Value::Array({Value(u"x'y"), Value(2)}));
  // A copy starts without the kept statement and renders its own.
  const clsOrbelinEx copy(b);
  EXPECT_EQ(internal::StateAccess::Of(copy).kept_statement.get(), nullptr);
  EXPECT_EQ(copy.Build().text, b.ParameterizedSQL());
}

}  // namespace
}  // namespace orbelin
