// Statement rendering, from states set up directly and through the public
// operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "builder/builder_state.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "render/build_sql.hpp"
#include "render/state.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using internal::BuilderState;
using internal::StateAccess;
using testing::ErrorOf;
using testing::Show;

BuilderState& S(clsOrbelin& b) { return StateAccess::Of(b); }

void Where(BuilderState& s, std::u16string_view condition, std::int32_t logic) {
  s.where_items.push_back(condition, {.logic = logic});
}
void Order(BuilderState& s, std::u16string_view column, bool descending) {
  s.order_items.push_back(column, {.descending = descending});
}
void Join(BuilderState& s, std::int32_t join_type, std::int32_t sql_type,
          std::u16string field1 = u"ID", std::int32_t op = CLAUSE_EQUALS) {
  s.from.Replace(internal::JoinSource{.table1 = u"Customers",
                                      .field1 = std::move(field1),
                                      .table2 = u"Orders",
                                      .field2 = u"CustomerID",
                                      .op = op});
  s.from.set_join_type(join_type);
  s.sql_type = sql_type;
}
void Clause(BuilderState& s, std::u16string clause) {
  s.from.Replace(internal::ClauseSource{std::move(clause)});
}

struct RenderCase {
  const char* label;
  std::function<void(BuilderState&)> setup;
  const char16_t* sql;
};

TEST(BuildSQL, WorkedExamples) {
  const RenderCase cases[] = {
      {"new instance", [](BuilderState&) {}, u""},
      {"one table", [](BuilderState& s) { s.from.AddTable(u"Customers"); },
       u"SELECT * FROM Customers"},
      {"two tables, two columns",
       [](BuilderState& s) {
         s.from.AddTable(u"Customers");
         s.from.AddTable(u"Orders");
         s.field_items.push_back(u"Customers.Name");
         s.field_items.push_back(u"Orders.Total");
       },
       u"SELECT Customers.Name, Orders.Total FROM Customers, Orders"},
      {"conditions and sort columns",
       [](BuilderState& s) {
         s.from.AddTable(u"Customers");
         s.field_items.push_back(u"Name");
         s.field_items.push_back(u"City");
         Where(s, u"City = 'Paris'", LOGIC_AND);
         Where(s, u"City = 'Rome'", LOGIC_OR);
         Where(s, u"Age > 30", LOGIC_AND);
         Order(s, u"Name", true);
         Order(s, u"City", false);
       },
       u"SELECT Name, City FROM Customers WHERE (City = 'Paris') OR (City = 'Rome') AND "
       u"(Age > 30) ORDER BY Name DESC, City"},
      {"written FROM clause",
       [](BuilderState& s) {
         Clause(s, u"Customers c INNER JOIN Orders o ON c.ID = o.CustomerID");
         s.field_items.push_back(u"c.Name");
       },
       u"SELECT c.Name FROM Customers c INNER JOIN Orders o ON c.ID = o.CustomerID"},
      // Joins in each dialect and type: SetupJoin's rendering table.
      {"insert ignores conditions and sort columns",
       [](BuilderState& s) {
         s.statement_type = TYPE_INSERT;
         s.from.AddTable(u"Customers");
         s.field_items.push_back(u"Name");
         s.field_items.push_back(u"City");
         s.value_items = {Value(u"'Smith'"), Value(u"'Paris'")};
         Where(s, u"ID = 5", LOGIC_AND);
         Order(s, u"Name", false);
       },
       u"INSERT INTO Customers (Name, City) VALUES ('Smith', 'Paris')"},
      {"insert without columns",
       [](BuilderState& s) {
         s.statement_type = TYPE_INSERT;
         s.from.AddTable(u"Customers");
         s.value_items = {Value(u"'Smith'"), Value(42)};
       },
       u"INSERT INTO Customers VALUES ('Smith', 42)"},
      {"insert with columns only",
       [](BuilderState& s) {
         s.statement_type = TYPE_INSERT;
         s.from.AddTable(u"Customers");
         s.field_items.push_back(u"Name");
         s.field_items.push_back(u"City");
       },
       u"INSERT INTO Customers (Name, City)"},
      {"insert with neither",
       [](BuilderState& s) {
         s.statement_type = TYPE_INSERT;
         s.from.AddTable(u"Customers");
       },
       u"INSERT INTO Customers"},
      {"update uses the shorter list",
       [](BuilderState& s) {
         s.statement_type = TYPE_UPDATE;
         s.from.AddTable(u"Customers");
         s.from.AddTable(u"Other");
         for (auto f : {u"Name", u"City", u"Age"}) s.field_items.push_back(f);
         s.value_items = {Value(u"'Smith'"), Value(u"'Paris'")};
         Where(s, u"ID = 5", LOGIC_OR);
         Order(s, u"Name", true);
       },
       u"UPDATE Customers SET Name = 'Smith', City = 'Paris' WHERE (ID = 5)"},
      {"update without values",
       [](BuilderState& s) {
         s.statement_type = TYPE_UPDATE;
         s.from.AddTable(u"Customers");
         s.field_items.push_back(u"Name");
         Where(s, u"ID = 5", LOGIC_AND);
       },
       u""},
      {"delete with two tables uses the first",
       [](BuilderState& s) {
         s.statement_type = TYPE_DELETE;
         s.from.AddTable(u"Customers");
         s.from.AddTable(u"Orders");
         Where(s, u"City = 'Paris'", LOGIC_AND);
         Where(s, u"Age > 30", LOGIC_OR);
         Order(s, u"Name", true);
       },
       u"DELETE FROM Customers WHERE (City = 'Paris') OR (Age > 30)"},
      {"select with nothing to select from",
       [](BuilderState& s) {
         s.field_items.push_back(u"Name");
         Where(s, u"x = 1", LOGIC_AND);
         Order(s, u"Name", false);
       },
       u""},
      {"negative statement type",
       [](BuilderState& s) {
         s.statement_type = -1;
         s.from.AddTable(u"T");
       },
       u""},
      {"logic 5 renders OR, first logic never shows",
       [](BuilderState& s) {
         s.from.AddTable(u"T");
         Where(s, u"a = 1", LOGIC_OR);
         Where(s, u"b = 2", 5);
         Where(s, u"c = 3", LOGIC_AND);
       },
       u"SELECT * FROM T WHERE (a = 1) OR (b = 2) AND (c = 3)"},
      {"fragments are pasted unchanged",
       [](BuilderState& s) {
         s.from.AddTable(u"T");
         s.field_items.push_back(u"a, b FROM x");
       },
       u"SELECT a, b FROM x FROM T"},
      {"null and empty values render NULL, a date its literal",
       [](BuilderState& s) {
         s.statement_type = TYPE_INSERT;
         s.from.AddTable(u"T");
         s.value_items = {Value(1),     Value(u"'a'"), Value::Null(),
                          Value(u"''"), Value(),       Value::DateFromParts(2026, 12, 22)};
       },
       u"INSERT INTO T VALUES (1, 'a', NULL, '', NULL, '2026-12-22')"},
      {"a stored date follows the dialect at rendering",
       [](BuilderState& s) {
         s.statement_type = TYPE_UPDATE;
         s.sql_type = SQL_TYPE_ACCESS;
         s.from.AddTable(u"T");
         s.field_items.push_back(u"D");
         s.value_items = {Value::DateFromParts(2026, 12, 22, 10, 30, 0)};
       },
       u"UPDATE T SET D = #2026-12-22 10:30:00#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    clsOrbelin b;
    c.setup(S(b));
    EXPECT_EQ(Show(b.SQL()), Show(c.sql));
  }
}

// The same statements, recorded through the public operations.
TEST(BuildSQL, WorkedExamplesThroughThePublicOperations) {
  struct Case {
    const char* label;
    std::function<void(clsOrbelin&)> record;
    const char16_t* sql;
  } const cases[] = {
      {"one table", [](clsOrbelin& b) { b.AddTable(u"Customers"); }, u"SELECT * FROM Customers"},
      {"two tables, two columns",
       [](clsOrbelin& b) {
         b.AddTable(u"Customers");
         b.AddTable(u"Orders");
         b.AddField(u"Name", u"Customers");
         b.AddField(u"Total", u"Orders");
       },
       u"SELECT Customers.Name, Orders.Total FROM Customers, Orders"},
      {"conditions and sort columns",
       [](clsOrbelin& b) {
         b.AddTable(u"Customers");
         b.AddFields({Value(u"Name"), Value(u"City")});
         b.AddSimpleWhereClause(u"City", Value(u"Paris"));
         b.AddSimpleWhereClause(u"City", Value(u"Rome"), {}, CLAUSE_EQUALS, LOGIC_OR);
         b.AddComplexWhereClause(u"Age > 30", LOGIC_AND);
         b.AddOrderClause(u"Name", Value(true));
         b.AddOrderClause(u"City");
       },
       u"SELECT Name, City FROM Customers WHERE (City = 'Paris') OR (City = 'Rome') AND "
       u"(Age > 30) ORDER BY Name DESC, City"},
      {"written FROM clause",
       [](clsOrbelin& b) {
         b.ComplexFromClause(u"FROM Customers c INNER JOIN Orders o ON c.ID = o.CustomerID");
         b.AddField(u"c.Name");
       },
       u"SELECT c.Name FROM Customers c INNER JOIN Orders o ON c.ID = o.CustomerID"},
      {"delete",
       [](clsOrbelin& b) {
         b.StatementType(TYPE_DELETE);
         b.AddTable(u"Customers");
         b.AddTable(u"Orders");
         b.AddSimpleWhereClause(u"City", Value(u"Paris"));
         b.AddSimpleWhereClause(u"Age", Value(30), {}, CLAUSE_GREATERTHAN, LOGIC_OR);
       },
       u"DELETE FROM Customers WHERE (City = 'Paris') OR (Age > 30)"},
      {"a recorded fragment keeps the settings of its moment",
       [](clsOrbelin& b) {
         b.AddField(u"Order Date");
         b.AutoBracket(false);
         b.AddField(u"Ship Date");
         b.AddTable(u"Orders");
       },
       u"SELECT [Order Date], Ship Date FROM Orders"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    clsOrbelin b;
    c.record(b);
    EXPECT_EQ(Show(b.SQL()), Show(c.sql));
  }
}

TEST(BuildSQL, EndToEndThroughThePublicOperations) {
  clsOrbelin b;
  b.AddField(u"First Name");
  b.AddField(u"Age");
  b.AddTable(u"Customers");
  b.AddSimpleWhereClause(u"Last Name", Value(u"O'Brien"));
  b.AddOrderClause(u"Age", Value(true));
  const std::u16string expected =
      u"SELECT [First Name], Age FROM Customers WHERE ([Last Name] = 'O''Brien') ORDER BY Age DESC";
  EXPECT_EQ(Show(b.SQL()), Show(expected));
  EXPECT_EQ(b.SQL(), expected);  // a second read gives the same text
  b.ClearWhereClause();
  EXPECT_EQ(b.SQL(), u"SELECT [First Name], Age FROM Customers ORDER BY Age DESC");
}

TEST(BuildSQL, FailuresLeaveTheStateAsItWas) {
  struct Case {
    const char* label;
    std::function<void(BuilderState&)> setup;
    std::int32_t error;
  } const cases[] = {
      {"insert without table", [](BuilderState& s) { s.statement_type = TYPE_INSERT; },
       kErrSubscriptOutOfRange},
      {"update without table, join set",
       [](BuilderState& s) {
         s.statement_type = TYPE_UPDATE;
         Join(s, INNER_JOIN, SQL_TYPE_ANSI);
       },
       kErrSubscriptOutOfRange},
      {"delete without table, written clause set",
       [](BuilderState& s) {
         s.statement_type = TYPE_DELETE;
         Clause(s, u"T");
       },
       kErrSubscriptOutOfRange},
      {"insert into a blank table",
       [](BuilderState& s) {
         s.statement_type = TYPE_INSERT;
         s.from.AddTable(u"");
       },
       kErrTableNameNotSet},
      {"insert into a table of blanks",
       [](BuilderState& s) {
         s.statement_type = TYPE_INSERT;
         s.from.AddTable(u"   ");
       },
       kErrTableNameNotSet},
      {"insert of an array value",
       [](BuilderState& s) {
         s.statement_type = TYPE_INSERT;
         s.from.AddTable(u"T");
         s.value_items = {Value(1), Value::Array({Value(2)})};
       },
       kErrTypeMismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    clsOrbelin b;
    c.setup(S(b));
    const BuilderState before = S(b);
    try {
      b.SQL();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.error);
      EXPECT_EQ(ToUtf8(e.description()), ToUtf8(StandardDescription(c.error)));
    }
    EXPECT_EQ(S(b), before);
  }
}

TEST(BuildSQL, BlankTableOfUpdateAndDeleteRendersNothing) {
  for (STATEMENT_TYPE type : {TYPE_UPDATE, TYPE_DELETE}) {
    clsOrbelin b;
    b.AddTable(u"   ");
    b.AddField(u"A");
    b.AddValue(Value(1));
    b.StatementType(type);
    EXPECT_EQ(b.SQL(), u"") << type;
  }
}

// Lists of 32767 entries overflow the position counter: the strict parts fail,
// the FROM, WHERE and ORDER BY parts of a SELECT render in full.
TEST(BuildSQL, LongLists) {
  constexpr int kLong = 32767;
  {
    clsOrbelin b;
    b.AddTable(u"T");
    for (int i = 0; i < kLong; ++i) b.AddField(u"f");
    EXPECT_EQ(ErrorOf([&] { b.SQL(); }), kErrOverflow);
    b.StatementType(TYPE_INSERT);
    EXPECT_EQ(ErrorOf([&] { b.SQL(); }), kErrOverflow);
    b.StatementType(TYPE_DELETE);
    EXPECT_EQ(b.SQL(), u"DELETE FROM T");  // columns are not read by DELETE
  }
  {
    clsOrbelin b;
    for (int i = 0; i < kLong - 1; ++i) b.AddField(u"f");
    b.AddTable(u"T");
    EXPECT_EQ(b.SQL().size(), std::u16string(u"SELECT  FROM T").size() + 3 * (kLong - 1) - 2);
  }
  {
    clsOrbelin b;
    b.AddTable(u"T");
    for (int i = 0; i < kLong; ++i) {
      b.AddComplexWhereClause(u"c");
      b.AddOrderClause(u"o");
    }
    const std::u16string sql = b.SQL();
    EXPECT_EQ(sql.rfind(u"(c) ORDER BY o, "),
              std::u16string(u"SELECT * FROM T WHERE").size() + 1 + (kLong - 1) * 8);
    EXPECT_EQ(sql.substr(sql.size() - 3), u", o");
    b.StatementType(TYPE_DELETE);
    EXPECT_EQ(ErrorOf([&] { b.SQL(); }), kErrOverflow);
  }
  {
    clsOrbelin b;
    for (int i = 0; i < kLong; ++i) {
      std::string n = "T" + std::to_string(i);
      b.AddTable(std::u16string(n.begin(), n.end()));
    }
    const std::u16string sql = b.SQL();
    EXPECT_EQ(sql.substr(sql.size() - 8), u", T32766");
  }
  {
    clsOrbelin b;
    b.StatementType(TYPE_UPDATE);
    b.AddTable(u"T");
    for (int i = 0; i < kLong; ++i) {
      b.AddField(u"f");
      if (i < kLong - 1) b.AddValue(Value(1));
    }
    EXPECT_EQ(b.SQL().substr(0, 18), u"UPDATE T SET f = 1");  // 32766 assignments
    b.AddValue(Value(1));
    EXPECT_EQ(ErrorOf([&] { b.SQL(); }), kErrOverflow);
  }
}

}  // namespace
}  // namespace orbelin

namespace orbelin::internal {
namespace {

// The writer checks every piece against the length measured: a measure one
// character short, at any part of a statement, stops the program with a
// message instead of writing past the text.
TEST(BuildSQLDeathTest, AMeasureThatFallsShortStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  clsOrbelin b;
  b.AddField(u"A");
  b.AddTable(u"T");
  b.AddSimpleWhereClause(u"A", Value(u"x"));
  b.AddSimpleWhereClause(u"B", Value(2), u"", CLAUSE_EQUALS, LOGIC_OR);
  b.AddOrderClause(u"A", Value(true));
  const BuilderState& s = StateAccess::Of(std::as_const(b));
  EXPECT_EQ(BuildSQLMeasuredShort(s, 0), b.SQL());
  for (const std::size_t short_by : {std::size_t{1}, std::size_t{6}, b.SQL().size()}) {
    EXPECT_DEATH(BuildSQLMeasuredShort(s, short_by), "wrote past the length it measured")
        << short_by;
  }
}

}  // namespace
}  // namespace orbelin::internal
