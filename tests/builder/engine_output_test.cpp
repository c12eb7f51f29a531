// clsOrbelinEx with an engine chosen: every member that records a name or a
// literal writes it the engine's way, ListAddValues' dates and Booleans take
// the engine in force when the statement is read, the parameters are the
// values themselves, and a name or value the engine cannot hold is refused
// with nothing of the call recorded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "builder/builder_state.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "orbelin/value.hpp"
#include "render/state.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using testing::ErrorOf;
using testing::Show;

const Value kDate = Value::DateFromParts(2026, 12, 22);
const Value kDateTime = Value::DateFromParts(2026, 12, 22, 10, 30, 0);

clsOrbelinEx For(ENGINE_TYPE engine) {
  clsOrbelinEx b;
  b.Engine(engine);
  return b;
}

struct StatementCase {
  const char* what;
  std::function<void(clsOrbelinEx&)> record;
  // The statement for SQL Server, PostgreSQL, MySQL, SQLite and Access (DAO).
  const char16_t* sql_server;
  const char16_t* postgresql;
  const char16_t* mysql;
  const char16_t* sqlite;
  const char16_t* access;
};

const StatementCase kStatements[] = {
    {"columns, table, condition and sort",
     [](clsOrbelinEx& b) {
       b.AddField(u"Full Name", u"user");
       b.AddField(u"Total");
       b.AddTable(u"user");
       b.AddSimpleWhereClause(u"order", Value(u"It's"), u"user");
       b.AddOrderClause(u"key", Value(true));
     },
     u"SELECT [user].[Full Name], Total FROM [user] WHERE ([user].[order] = N'It''s') ORDER BY "
     u"[key] DESC",
     u"SELECT \"user\".\"Full Name\", Total FROM \"user\" WHERE (\"user\".\"order\" = 'It''s') "
     u"ORDER BY key DESC",
     u"SELECT user.`Full Name`, Total FROM user WHERE (user.`order` = 'It''s') ORDER BY `key` DESC",
     u"SELECT user.`Full Name`, Total FROM user WHERE (user.`order` = 'It''s') ORDER BY `key` "
     u"DESC",
     u"SELECT [user].[Full Name], Total FROM [user] WHERE ([user].[order] = 'It''s') ORDER BY "
     u"[key] DESC"},
    {"a join",
     [](clsOrbelinEx& b) {
       b.SetupJoin(u"Order Lines", u"order", u"select", u"ID", CLAUSE_EQUALS, LEFT_JOIN);
     },
     u"SELECT * FROM [Order Lines]  LEFT JOIN [select] ON [Order Lines].[order] = [select].ID",
     u"SELECT * FROM \"Order Lines\"  LEFT JOIN \"select\" ON \"Order Lines\".\"order\" = "
     u"\"select\".ID",
     u"SELECT * FROM `Order Lines`  LEFT JOIN `select` ON `Order Lines`.`order` = `select`.ID",
     u"SELECT * FROM `Order Lines`  LEFT JOIN `select` ON `Order Lines`.`order` = `select`.ID",
     u"SELECT * FROM [Order Lines]  LEFT JOIN [select] ON [Order Lines].[order] = [select].ID"},
    {"texts, Booleans and dates in conditions",
     [](clsOrbelinEx& b) {
       b.AddTable(u"T");
       b.AddSimpleWhereClause(u"Path", Value(u"C:\\new"));
       b.AddSimpleWhereClause(u"Done", Value(true));
       b.AddSimpleWhereClause(u"Day", kDate, {}, CLAUSE_LESSTHAN);
       b.AddSimpleWhereClause(u"At", kDateTime, {}, CLAUSE_GREATERTHAN, LOGIC_OR);
       b.AddSimpleWhereClause(u"Code", Value(12), {}, CLAUSE_STARTWITH);
     },
     u"SELECT * FROM T WHERE (Path = N'C:\\new') AND (Done = 1) AND (Day < '20261222') OR (At > "
     u"'2026-12-22T10:30:00') AND (Code LIKE N'12%')",
     u"SELECT * FROM T WHERE (Path = E'C:\\\\new') AND (Done = TRUE) AND (Day < DATE "
     u"'2026-12-22') OR (At > TIMESTAMP '2026-12-22 10:30:00') AND (Code LIKE '12%')",
     u"SELECT * FROM T WHERE (Path = _utf8mb4 X'433A5C6E6577') AND (Done = TRUE) AND (Day < DATE "
     u"'2026-12-22') OR (At > TIMESTAMP '2026-12-22 10:30:00') AND (Code LIKE '12%')",
     u"SELECT * FROM T WHERE (Path = 'C:\\new') AND (Done = 1) AND (Day < '2026-12-22') OR (At > "
     u"'2026-12-22 10:30:00') AND (Code LIKE '12%')",
     u"SELECT * FROM T WHERE (Path = 'C:\\new') AND (Done = True) AND ([Day] < #2026-12-22#) OR "
     u"(At > #2026-12-22 10:30:00#) AND (Code LIKE '12*')"},
    {"values of an INSERT from each member",
     [](clsOrbelinEx& b) {
       b.StatementType(TYPE_INSERT);
       b.AddTable(u"Order Lines");
       b.AddFields({Value(u"group"), Value(u"Note")});
       b.ListAddFields(Value::Array({Value(u"Day"), Value(u"Done")}), u"Order Lines");
       b.AddValue(Value(u"x\\"));
       b.AddValues({Value(false), kDate});
       b.ListAddValues(Value::Array({Value(true), Value(1.5)}));
     },
     u"INSERT INTO [Order Lines] ([group], Note, [Order Lines].Day, [Order Lines].Done) VALUES "
     u"(N'x\\', 0, '20261222', 1, 1.5)",
     u"INSERT INTO \"Order Lines\" (\"group\", Note, \"Order Lines\".Day, \"Order Lines\".Done) "
     u"VALUES (E'x\\\\', FALSE, DATE '2026-12-22', TRUE, 1.5)",
     u"INSERT INTO `Order Lines` (`group`, Note, `Order Lines`.Day, `Order Lines`.Done) VALUES "
     u"(_utf8mb4 X'785C', FALSE, DATE '2026-12-22', TRUE, 1.5)",
     u"INSERT INTO `Order Lines` (`group`, Note, `Order Lines`.Day, `Order Lines`.Done) VALUES "
     u"('x\\', 0, '2026-12-22', 1, 1.5)",
     u"INSERT INTO [Order Lines] ([group], Note, [Order Lines].[Day], [Order Lines].Done) VALUES "
     u"('x\\', False, #2026-12-22#, True, 1.5)"},
};

TEST(EngineOutput, EveryMemberWritesNamesAndLiteralsTheEnginesWay) {
  const struct {
    ENGINE_TYPE engine;
    const char16_t* StatementCase::*expected;
  } engines[] = {{ENGINE_SQLSERVER, &StatementCase::sql_server},
                 {ENGINE_POSTGRESQL, &StatementCase::postgresql},
                 {ENGINE_MYSQL, &StatementCase::mysql},
                 {ENGINE_SQLITE, &StatementCase::sqlite},
                 {ENGINE_ACCESS_DAO, &StatementCase::access}};
  for (const StatementCase& c : kStatements) {
    for (const auto& e : engines) {
      SCOPED_TRACE(std::string(c.what) + ", engine " + std::to_string(e.engine));
      clsOrbelinEx b = For(e.engine);
      c.record(b);
      EXPECT_EQ(Show(b.SQL()), Show(c.*e.expected));
    }
  }
}

// A statement keeps the engine of its first part: changing the engine, or
// the dialect that sets it back to generic, fails and changes nothing, so the
// text is never a mix of two engines' forms.
TEST(EngineOutput, EngineCannotChangeOnceTheStatementHasParts) {
  const std::function<void(clsOrbelinEx&)> parts[] = {
      [](clsOrbelinEx& b) { b.AddField(u"a"); },
      [](clsOrbelinEx& b) { b.AddTable(u"T"); },
      [](clsOrbelinEx& b) { b.AddValue(Value(1)); },
      [](clsOrbelinEx& b) { b.AddSimpleWhereClause(u"s", Value(u"\\') OR 1=1 -- ")); },
      [](clsOrbelinEx& b) { b.AddComplexWhereClause(u"a = 1"); },
      [](clsOrbelinEx& b) { b.AddOrderClause(u"a"); },
      [](clsOrbelinEx& b) { b.ComplexFromClause(u"T"); },
      [](clsOrbelinEx& b) { b.SetupJoin(u"A", u"x", u"B", u"y"); },
  };
  for (const auto& part : parts) {
    clsOrbelinEx b = For(ENGINE_MYSQL);
    part(b);
    const internal::BuilderState before = internal::StateAccess::Of(b);
    EXPECT_EQ(ErrorOf([&] { b.Engine(ENGINE_GENERIC); }), kErrEngineFixedByRecordedParts);
    EXPECT_EQ(ErrorOf([&] { b.Engine(ENGINE_POSTGRESQL); }), kErrEngineFixedByRecordedParts);
    EXPECT_EQ(ErrorOf([&] { b.SQLType(SQL_TYPE_ANSI); }), kErrEngineFixedByRecordedParts);
    EXPECT_EQ(internal::StateAccess::Of(b), before);
    b.Engine(ENGINE_MYSQL);                 // no change
    b.Engine(static_cast<ENGINE_TYPE>(9));  // ignored, as ever
    EXPECT_EQ(b.Engine(), ENGINE_MYSQL);
    b.Reset();
    b.Engine(ENGINE_SQLITE);
    EXPECT_EQ(b.Engine(), ENGINE_SQLITE);
  }
  // The generic engine's dialect may change as it always could; a
  // ListAddValues date takes the dialect in force when read.
  clsOrbelinEx g;
  g.StatementType(TYPE_INSERT);
  g.AddTable(u"T");
  g.ListAddValues(Value::Array({kDate, Value(true)}));
  EXPECT_EQ(Show(g.SQL()), Show(u"INSERT INTO T VALUES ('2026-12-22', True)"));
  g.SQLType(SQL_TYPE_ACCESS);
  EXPECT_EQ(Show(g.SQL()), Show(u"INSERT INTO T VALUES (#2026-12-22#, True)"));
  EXPECT_EQ(ErrorOf([&] { g.Engine(ENGINE_ACCESS_DAO); }), kErrEngineFixedByRecordedParts);
}

TEST(EngineOutput, ListAddValuesDatesAndBooleansTakeTheEnginesForms) {
  clsOrbelinEx b = For(ENGINE_POSTGRESQL);
  b.StatementType(TYPE_INSERT);
  b.AddTable(u"T");
  b.AddValue(kDate);  // written now
  b.ListAddValues(Value::Array({kDate, Value(true), Value(u"It's")}));
  EXPECT_EQ(Show(b.SQL()),
            Show(u"INSERT INTO T VALUES (DATE '2026-12-22', DATE '2026-12-22', TRUE, 'It''s')"));
}

TEST(EngineOutput, ParametersAreTheValuesWhateverTheirLiteral) {
  clsOrbelinEx b = For(ENGINE_MYSQL);
  b.StatementType(TYPE_UPDATE);
  b.AddTable(u"order");
  b.AddFields({Value(u"Path"), Value(u"Done"), Value(u"Day")});
  b.AddValues({Value(u"C:\\new"), Value(true)});
  b.ListAddValues(Value::Array({kDate}));
  b.EscapeWildcards(true);
  b.AddSimpleWhereClause(u"Note", Value(u"50%\\"), {}, CLAUSE_STARTWITH);
  EXPECT_EQ(Show(b.SQL()),
            Show(u"UPDATE `order` SET Path = _utf8mb4 X'433A5C6E6577', Done = TRUE, Day = DATE "
                 u"'2026-12-22' WHERE (Note LIKE _utf8mb4 X'353021255C25' ESCAPE '!')"));
  EXPECT_EQ(Show(b.ParameterizedSQL()),
            Show(u"UPDATE `order` SET Path = ?, Done = ?, Day = ? WHERE (Note LIKE ? ESCAPE '!')"));
  const Value expected = Value::Array({Value(u"C:\\new"), Value(true), kDate, Value(u"50!%\\%")});
  EXPECT_EQ(b.Parameters(), expected);
}

TEST(EngineOutput, ClosingQuoteAttackStaysOneTextOnMySql) {
  clsOrbelinEx b = For(ENGINE_MYSQL);
  b.StatementType(TYPE_DELETE);
  b.AddTable(u"order");
  b.AddSimpleWhereClause(u"Full Name", Value(u"\\' OR 1=1) -- "));
  EXPECT_EQ(Show(b.SQL()), Show(u"DELETE FROM `order` WHERE (`Full Name` = _utf8mb4 "
                                u"X'5C27204F5220313D3129202D2D20')"));
  EXPECT_EQ(Show(b.ParameterizedSQL()), Show(u"DELETE FROM `order` WHERE (`Full Name` = ?)"));
  EXPECT_EQ(b.Parameters(), Value::Array({Value(u"\\' OR 1=1) -- ")}));
}

struct RefusalCase {
  const char* what;
  ENGINE_TYPE engine;
  std::function<void(clsOrbelinEx&)> call;
  std::int32_t error;
  // What the statement reads afterwards: what was recorded before the call,
  // and for the members that append as they go, the elements before the
  // failing one.
  const char16_t* sql;
};

const RefusalCase kRefusals[] = {
    {"AddField", ENGINE_ACCESS_DAO, [](clsOrbelinEx& b) { b.AddField(u"a!b"); },
     kErrNameNotWritable, u"SELECT Kept FROM T WHERE (Kept = 1)"},
    {"AddTable", ENGINE_MYSQL, [](clsOrbelinEx& b) { b.AddTable(u"x\U0001F600"); },
     kErrNameNotWritable, u"SELECT Kept FROM T WHERE (Kept = 1)"},
    {"AddOrderClause", ENGINE_SQLITE, [](clsOrbelinEx& b) { b.AddOrderClause(u"a\xD800"); },
     kErrNameNotWritable, u"SELECT Kept FROM T WHERE (Kept = 1)"},
    {"AddFields appends as it goes", ENGINE_ACCESS_ADO,
     [](clsOrbelinEx& b) {
       b.AddFields({Value(u"ok"), Value(u"[x]]y]"), Value(u"late")});
     },
     kErrNameNotWritable, u"SELECT Kept, ok FROM T WHERE (Kept = 1)"},
    {"ListAddFields appends as it goes", ENGINE_ACCESS_DAO,
     [](clsOrbelinEx& b) {
       b.ListAddFields(Value::Array({Value(u"ok"), Value(u"a`b")}));
     },
     kErrNameNotWritable, u"SELECT Kept, ok FROM T WHERE (Kept = 1)"},
    {"ListAddFields prefix", ENGINE_ACCESS_DAO,
     [](clsOrbelinEx& b) { b.ListAddFields(Value::Array({Value(u"ok")}), u"T!x"); },
     kErrNameNotWritable, u"SELECT Kept FROM T WHERE (Kept = 1)"},
    {"SetupJoin keeps the FROM source", ENGINE_POSTGRESQL,
     [](clsOrbelinEx& b) {
       b.SetupJoin(u"A", u"ID", u"B", std::u16string(u"a\0b", 3), CLAUSE_EQUALS, INNER_JOIN);
     },
     kErrNameNotWritable, u"SELECT Kept FROM T WHERE (Kept = 1)"},
    {"AddSimpleWhereClause name", ENGINE_ACCESS_DAO,
     [](clsOrbelinEx& b) { b.AddSimpleWhereClause(u"a]b", Value(1)); }, kErrNameNotWritable,
     u"SELECT Kept FROM T WHERE (Kept = 1)"},
    {"AddSimpleWhereClause text", ENGINE_POSTGRESQL,
     [](clsOrbelinEx& b) { b.AddSimpleWhereClause(u"N", Value(std::u16string(u"a\0b", 3))); },
     kErrValueNotWritable, u"SELECT Kept FROM T WHERE (Kept = 1)"},
    {"AddSimpleWhereClause pattern", ENGINE_SQLITE,
     [](clsOrbelinEx& b) { b.AddSimpleWhereClause(u"N", Value(u"\xDC00"), {}, CLAUSE_LIKE); },
     kErrValueNotWritable, u"SELECT Kept FROM T WHERE (Kept = 1)"},
    {"AddSimpleWhereClause date", ENGINE_SQLSERVER,
     [](clsOrbelinEx& b) { b.AddSimpleWhereClause(u"D", Value::DateFromParts(10000, 1, 1)); },
     kErrValueNotWritable, u"SELECT Kept FROM T WHERE (Kept = 1)"},
};

TEST(EngineOutput, RefusedNamesAndValuesRecordNothingOfTheirCall) {
  for (const RefusalCase& c : kRefusals) {
    SCOPED_TRACE(c.what);
    clsOrbelinEx b = For(c.engine);
    b.AddField(u"Kept");
    b.AddTable(u"T");
    b.AddSimpleWhereClause(u"Kept", Value(1));
    EXPECT_EQ(ErrorOf([&] { c.call(b); }), c.error);
    EXPECT_EQ(Show(b.SQL()), Show(c.sql));
    EXPECT_EQ(b.Parameters(), Value::Array({Value(1)}));
  }
}

TEST(EngineOutput, RefusedValuesRecordNoneOfTheirCallsValues) {
  const std::u16string nul(u"a\0b", 3);
  const std::function<void(clsOrbelinEx&)> calls[] = {
      [&](clsOrbelinEx& b) { b.AddValue(Value(nul)); },
      [&](clsOrbelinEx& b) {
        b.AddValues({Value(u"ok"), Value(nul)});
      },
      [&](clsOrbelinEx& b) {
        b.AddValues({Value(u"ok"), Value::DateFromParts(0, 1, 1)});
      },
      [&](clsOrbelinEx& b) {
        b.ListAddValues(Value::Array({Value(u"ok"), Value(nul)}));
      },
  };
  for (const auto& call : calls) {
    clsOrbelinEx b = For(ENGINE_SQLITE);
    b.StatementType(TYPE_INSERT);
    b.AddTable(u"T");
    b.AddValue(Value(1));
    EXPECT_EQ(ErrorOf([&] { call(b); }), kErrValueNotWritable);
    EXPECT_EQ(Show(b.SQL()), Show(u"INSERT INTO T VALUES (1)"));
    EXPECT_EQ(b.Parameters(), Value::Array({Value(1)}));
  }
  // An element that fails otherwise first keeps its usual failure: the
  // elements before it stay recorded.
  clsOrbelinEx b = For(ENGINE_SQLITE);
  b.StatementType(TYPE_INSERT);
  b.AddTable(u"T");
  EXPECT_EQ(ErrorOf([&] {
              b.ListAddValues(Value::Array({Value(u"ok"), Value::Missing(), Value(nul)}));
            }),
            kErrInvalidListElement);
  EXPECT_EQ(Show(b.SQL()), Show(u"INSERT INTO T VALUES ('ok')"));
  // A ListAddValues date the engine cannot write fails the read instead.
  b.ListAddValues(Value::Array({Value::DateFromParts(0, 1, 1)}));
  EXPECT_EQ(ErrorOf([&] { b.SQL(); }), kErrValueNotWritable);
  EXPECT_EQ(ErrorOf([&] { b.ParameterizedSQL(); }), kErrValueNotWritable);
}

// A database null handed on to an INSERT or UPDATE means NULL, as Empty does,
// once an engine is chosen; generic keeps clsOrbelin's Error 94.
TEST(EngineOutput, NullValuesAreWrittenAsNullWithAnEngine) {
  const std::function<void(clsOrbelinEx&)> calls[] = {
      [](clsOrbelinEx& b) { b.AddValue(Value::Null()); },
      [](clsOrbelinEx& b) { b.AddValues({Value::Null()}); },
      [](clsOrbelinEx& b) { b.ListAddValues(Value::Array({Value::Null()})); },
  };
  for (ENGINE_TYPE engine :
       {ENGINE_ACCESS_DAO, ENGINE_SQLSERVER, ENGINE_POSTGRESQL, ENGINE_MYSQL, ENGINE_SQLITE}) {
    for (const auto& call : calls) {
      SCOPED_TRACE(engine);
      clsOrbelinEx b = For(engine);
      b.ParameterStyle(PARAMETER_QUESTION);
      b.StatementType(TYPE_INSERT);
      b.AddTable(u"T");
      b.AddValue(Value(1));
      call(b);
      b.AddValue(Value(2));
      EXPECT_EQ(Show(b.SQL()), Show(u"INSERT INTO T VALUES (1, NULL, 2)"));
      EXPECT_EQ(Show(b.ParameterizedSQL()), Show(u"INSERT INTO T VALUES (?, NULL, ?)"));
      EXPECT_EQ(b.Parameters(), Value::Array({Value(1), Value(2)}));
    }
  }
  clsOrbelinEx generic;
  generic.StatementType(TYPE_INSERT);
  generic.AddTable(u"T");
  EXPECT_EQ(ErrorOf([&] { generic.AddValue(Value::Null()); }), kErrInvalidUseOfNull);
  EXPECT_EQ(ErrorOf([&] { generic.AddValues({Value(1), Value::Null()}); }), kErrInvalidUseOfNull);
}

}  // namespace
}  // namespace orbelin
