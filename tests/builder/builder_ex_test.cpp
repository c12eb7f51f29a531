// clsOrbelinEx: escaped patterns per engine, IS NULL conditions, the engine
// and dialect settings, bound parameters, the source tables, Strict, and the
// same output as clsOrbelin while its own settings are at their defaults.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "builder/builder_state.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "orbelin/value.hpp"
#include "render/formatting.hpp"
#include "render/state.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using testing::ErrorOf;
using testing::Show;

// The WHERE part of "SELECT * FROM T" after one condition.
std::u16string WherePart(const std::u16string& sql) {
  const std::u16string head = u"SELECT * FROM T WHERE (";
  if (sql.size() > head.size() && sql.starts_with(head) && sql.back() == u')') {
    return sql.substr(head.size(), sql.size() - head.size() - 1);
  }
  return u"unexpected statement: " + sql;
}

// Parameters as one line, so that a failure shows kinds and texts.
std::string ShowParameters(const Value& array) {
  std::string out;
  for (const Value& v : array.array().elements) {
    out += "[" + std::to_string(v.kind()) + " " + ToUtf8(TextForm(v)) + "]";
  }
  return out;
}

struct EngineSetup {
  ENGINE_TYPE engine = ENGINE_GENERIC;
  SQL_TYPE dialect = SQL_TYPE_ANSI;  // applied before the engine
  bool auto_like = true;
  bool auto_quote = true;
};

clsOrbelinEx Escaping(const EngineSetup& setup) {
  clsOrbelinEx b;
  b.SQLType(setup.dialect);
  b.Engine(setup.engine);
  b.AutoLike(setup.auto_like);
  b.AutoQuote(setup.auto_quote);
  b.EscapeWildcards(true);
  b.AddTable(u"T");
  return b;
}

// ---- EscapeWildcards ------------------------------------------------------------

TEST(EscapeWildcards, EscapesEachFamilysSpecialCharacters) {
  // Every character any family treats specially, and an apostrophe.
  const Value v(u"a[b*c?d#e%f_g!h'i\\");
  struct Case {
    EngineSetup setup;
    CLAUSE_OPERATOR op;
    const char16_t* condition;
  };
  const std::vector<Case> cases = {
      {{ENGINE_ACCESS_DAO}, CLAUSE_STARTWITH, u"F LIKE 'a[[]b[*]c[?]d[#]e%f_g!h''i\\*'"},
      {{ENGINE_GENERIC, SQL_TYPE_ACCESS},
       CLAUSE_ENDWITH,
       u"F LIKE '*a[[]b[*]c[?]d[#]e%f_g!h''i\\'"},
      {{ENGINE_ACCESS_ADO}, CLAUSE_LIKE, u"F LIKE '%a[[]b*c?d#e[%]f[_]g!h''i\\%'"},
      // Each engine's own text literal: N'...', E'...' with the backslash
      // doubled, and MySQL's hexadecimal form for a text holding a backslash.
      {{ENGINE_SQLSERVER}, CLAUSE_STARTWITH, u"F LIKE N'a[[]b*c?d#e[%]f[_]g!h''i\\%'"},
      {{ENGINE_POSTGRESQL}, CLAUSE_STARTWITH, u"F LIKE E'a![b*c?d#e!%f!_g!!h''i\\\\%' ESCAPE '!'"},
      {{ENGINE_MYSQL},
       CLAUSE_ENDWITH,
       u"F LIKE _utf8mb4 X'2561215B622A633F642365212566215F6721216827695C' ESCAPE '!'"},
      // SQLite's GLOB compares letter case as "=" does; its LIKE would not.
      {{ENGINE_SQLITE}, CLAUSE_LIKE, u"F GLOB '*a[[]b[*]c[?]d#e%f_g!h''i\\*'"},
      {{ENGINE_GENERIC, SQL_TYPE_ANSI},
       CLAUSE_LIKE,
       u"F LIKE '%a![b*c?d#e!%f!_g!!h''i\\%' ESCAPE '!'"},
      // The client's own pattern, and a value written as SQL, stay as given.
      {{ENGINE_POSTGRESQL, SQL_TYPE_ANSI, /*auto_like=*/false},
       CLAUSE_LIKE,
       u"F LIKE E'a[b*c?d#e%f_g!h''i\\\\'"},
      {{ENGINE_ACCESS_DAO, SQL_TYPE_ANSI, true, /*auto_quote=*/false},
       CLAUSE_STARTWITH,
       u"F LIKE a[b*c?d#e%f_g!h'i\\*"},
      {{ENGINE_SQLITE, SQL_TYPE_ANSI, true, /*auto_quote=*/false},
       CLAUSE_STARTWITH,
       u"F LIKE a[b*c?d#e%f_g!h'i\\%"},
      // Not a pattern: nothing to escape.
      {{ENGINE_SQLITE}, CLAUSE_EQUALS, u"F = 'a[b*c?d#e%f_g!h''i\\'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.condition));
    clsOrbelinEx b = Escaping(c.setup);
    b.AddSimpleWhereClause(u"F", v, {}, c.op);
    EXPECT_EQ(Show(WherePart(b.SQL())), Show(c.condition));
  }
}

TEST(EscapeWildcards, LeavesValuesThatAreNotTextAndStaysOffByDefault) {
  clsOrbelinEx b = Escaping({ENGINE_POSTGRESQL});
  b.AddSimpleWhereClause(u"Code", Value(12), {}, CLAUSE_STARTWITH);
  EXPECT_EQ(Show(WherePart(b.SQL())), Show(u"Code LIKE '12%'"));

  clsOrbelinEx off;
  off.AddTable(u"T");
  off.AddSimpleWhereClause(u"Note", Value(u"50%"), {}, CLAUSE_STARTWITH);
  EXPECT_EQ(Show(WherePart(off.SQL())), Show(u"Note LIKE '50%%'"));
}

// ---- NullComparisons --------------------------------------------------------------

TEST(NullComparisons, AsksForMissingValuesWithIsNull) {
  struct Case {
    Value value;
    CLAUSE_OPERATOR op;
    const char16_t* condition;  // nullptr: fails with error
    std::int32_t error;
    std::int32_t op_after;
  };
  const std::vector<Case> cases = {
      {Value::Null(), CLAUSE_EQUALS, u"T.Notes IS NULL", 0, CLAUSE_EQUALS},
      {Value(), CLAUSE_EQUALS, u"T.Notes IS NULL", 0, CLAUSE_EQUALS},
      {Value::Null(), CLAUSE_LIKE, u"T.Notes IS NULL", 0, CLAUSE_EQUALS},
      {Value(), CLAUSE_LIKE, u"T.Notes IS NULL", 0, CLAUSE_EQUALS},
      {Value::Null(), CLAUSE_DOESNOTEQUAL, u"T.Notes IS NOT NULL", 0, CLAUSE_DOESNOTEQUAL},
      {Value(), CLAUSE_DOESNOTEQUAL, u"T.Notes IS NOT NULL", 0, CLAUSE_DOESNOTEQUAL},
      {Value::Null(), CLAUSE_GREATERTHAN, nullptr, kErrInvalidUseOfNull, CLAUSE_GREATERTHAN},
      {Value(), CLAUSE_LESSTHANOREQUAL, nullptr, kErrInvalidUseOfNull, CLAUSE_LESSTHANOREQUAL},
      {Value(), CLAUSE_STARTWITH, nullptr, kErrInvalidUseOfNull, CLAUSE_STARTWITH},
      {Value::Null(), CLAUSE_ENDWITH, nullptr, kErrInvalidUseOfNull, CLAUSE_ENDWITH},
      {Value(), static_cast<CLAUSE_OPERATOR>(9), nullptr, kErrInvalidUseOfNull, 9},
      // An empty text is a value like any other.
      {Value(u""), CLAUSE_EQUALS, u"T.Notes = ''", 0, CLAUSE_EQUALS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value.kind()) + " op " + std::to_string(c.op));
    clsOrbelinEx b;
    b.NullComparisons(true);
    b.AddTable(u"T");
    b.AddComplexWhereClause(u"x = 1");
    const internal::BuilderState before = internal::StateAccess::Of(b);
    CLAUSE_OPERATOR op = c.op;
    EXPECT_EQ(ErrorOf([&] { b.AddSimpleWhereClause(u"Notes", c.value, u"T", &op); }), c.error);
    EXPECT_EQ(op, c.op_after);
    if (c.condition == nullptr) {
      EXPECT_EQ(internal::StateAccess::Of(b), before);
      continue;
    }
    EXPECT_EQ(Show(b.SQL()),
              Show(u"SELECT * FROM T WHERE (x = 1) AND (" + std::u16string(c.condition) + u")"));
    if (c.value.kind() != kText)
      EXPECT_EQ(b.ParameterizedSQL(), b.SQL()) << "IS NULL is no parameter";
  }
}

TEST(NullComparisons, OffKeepsTodaysFailureAndEmptyCondition) {
  clsOrbelinEx b;
  b.AddTable(u"T");
  EXPECT_EQ(ErrorOf([&] { b.AddSimpleWhereClause(u"Notes", Value::Null()); }),
            kErrInvalidUseOfNull);
  b.AddSimpleWhereClause(u"Notes", Value());
  EXPECT_EQ(Show(b.SQL()), Show(u"SELECT * FROM T WHERE (Notes = )"));
}

// ---- Engine and SQLType -------------------------------------------------------

TEST(Engine, SetsTheDialectAndSQLTypeSetsItBackToGeneric) {
  struct Step {
    const char* what;
    std::function<void(clsOrbelinEx&)> call;
    std::int32_t engine, dialect;
  };
  const std::vector<Step> steps = {
      {"new", [](clsOrbelinEx&) {}, ENGINE_GENERIC, SQL_TYPE_ANSI},
      {"DAO", [](clsOrbelinEx& b) { b.Engine(ENGINE_ACCESS_DAO); }, ENGINE_ACCESS_DAO,
       SQL_TYPE_ACCESS},
      {"7 ignored", [](clsOrbelinEx& b) { b.Engine(static_cast<ENGINE_TYPE>(7)); },
       ENGINE_ACCESS_DAO, SQL_TYPE_ACCESS},
      {"-1 ignored", [](clsOrbelinEx& b) { b.Engine(static_cast<ENGINE_TYPE>(-1)); },
       ENGINE_ACCESS_DAO, SQL_TYPE_ACCESS},
      {"SQLType 2 ignored", [](clsOrbelinEx& b) { b.SQLType(static_cast<SQL_TYPE>(2)); },
       ENGINE_ACCESS_DAO, SQL_TYPE_ACCESS},
      {"SQLType Access", [](clsOrbelinEx& b) { b.SQLType(SQL_TYPE_ACCESS); }, ENGINE_GENERIC,
       SQL_TYPE_ACCESS},
      {"PostgreSQL", [](clsOrbelinEx& b) { b.Engine(ENGINE_POSTGRESQL); }, ENGINE_POSTGRESQL,
       SQL_TYPE_ANSI},
      {"ADO", [](clsOrbelinEx& b) { b.Engine(ENGINE_ACCESS_ADO); }, ENGINE_ACCESS_ADO,
       SQL_TYPE_ACCESS},
      {"SQL Server", [](clsOrbelinEx& b) { b.Engine(ENGINE_SQLSERVER); }, ENGINE_SQLSERVER,
       SQL_TYPE_ANSI},
      {"generic keeps the dialect", [](clsOrbelinEx& b) { b.Engine(ENGINE_GENERIC); },
       ENGINE_GENERIC, SQL_TYPE_ANSI},
      {"MySQL", [](clsOrbelinEx& b) { b.Engine(ENGINE_MYSQL); }, ENGINE_MYSQL, SQL_TYPE_ANSI},
      {"Reset keeps it", [](clsOrbelinEx& b) { b.Reset(); }, ENGINE_MYSQL, SQL_TYPE_ANSI},
      {"SQLType ANSI", [](clsOrbelinEx& b) { b.SQLType(SQL_TYPE_ANSI); }, ENGINE_GENERIC,
       SQL_TYPE_ANSI},
      {"SQLite", [](clsOrbelinEx& b) { b.Engine(ENGINE_SQLITE); }, ENGINE_SQLITE, SQL_TYPE_ANSI},
  };
  clsOrbelinEx b;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.call(b);
    EXPECT_EQ(b.Engine(), step.engine);
    EXPECT_EQ(b.SQLType(), step.dialect);
  }
}

TEST(Engine, ChoosesTheWildcardAndWhetherFullJoinIsStored) {
  struct Case {
    ENGINE_TYPE engine;
    const char16_t* pattern;
    bool full_join;
  };
  const std::vector<Case> cases = {
      {ENGINE_ACCESS_DAO, u"N LIKE 'Sm*'", false}, {ENGINE_ACCESS_ADO, u"N LIKE 'Sm%'", false},
      {ENGINE_SQLSERVER, u"N LIKE N'Sm%'", true},  {ENGINE_POSTGRESQL, u"N LIKE 'Sm%'", true},
      {ENGINE_MYSQL, u"N LIKE 'Sm%'", false},      {ENGINE_SQLITE, u"N LIKE 'Sm%'", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine);
    clsOrbelinEx b;
    b.Engine(c.engine);
    b.AddTable(u"T");
    b.AddSimpleWhereClause(u"N", Value(u"Sm"), {}, CLAUSE_STARTWITH);
    EXPECT_EQ(Show(WherePart(b.SQL())), Show(c.pattern));

    b.JoinType(LEFT_JOIN);
    b.SetupJoin(u"A", u"ID", u"B", u"AID", CLAUSE_EQUALS, FULL_JOIN);
    EXPECT_EQ(b.JoinType(), c.full_join ? FULL_JOIN : LEFT_JOIN) << "SetupJoin";
    b.JoinType(RIGHT_JOIN);
    b.JoinType(FULL_JOIN);
    EXPECT_EQ(b.JoinType(), c.full_join ? FULL_JOIN : RIGHT_JOIN) << "JoinType";
  }
  // Generic: SetupJoin stores FULL_JOIN in the ANSI dialect only, the
  // property in both, as clsOrbelin does.
  clsOrbelinEx access;
  access.SQLType(SQL_TYPE_ACCESS);
  access.SetupJoin(u"A", u"ID", u"B", u"AID", CLAUSE_EQUALS, FULL_JOIN);
  EXPECT_EQ(access.JoinType(), INNER_JOIN);
  access.JoinType(FULL_JOIN);
  EXPECT_EQ(access.JoinType(), FULL_JOIN);
}

// ---- ParameterizedSQL and Parameters --------------------------------------------

TEST(Parameters, OneConditionOfEveryValueKind) {
  Value target(u"referred");
  struct Case {
    const char* what;
    Value value;
    CLAUSE_OPERATOR op;
    const char16_t* sql;  // the condition in SQL
    const char16_t* parameterized;
    std::vector<Value> parameters;
  };
  const Value date = Value::DateFromParts(2026, 12, 22, 10, 30, 0);
  const Value decimal = Value::FromDecimal(Decimal{0, 125, 2, false});
  const std::vector<Case> cases = {
      {"text", Value(u"O'Brien"), CLAUSE_EQUALS, u"N = 'O''Brien'", u"N = ?", {Value(u"O'Brien")}},
      {"empty text", Value(u""), CLAUSE_EQUALS, u"N = ''", u"N = ?", {Value(u"")}},
      {"int16",
       Value(std::int16_t{3}),
       CLAUSE_GREATERTHAN,
       u"N > 3",
       u"N > ?",
       {Value(std::int16_t{3})}},
      {"int32", Value(5), CLAUSE_DOESNOTEQUAL, u"N <> 5", u"N <> ?", {Value(5)}},
      {"single", Value::Single(1.5f), CLAUSE_LESSTHAN, u"N < 1.5", u"N < ?", {Value::Single(1.5f)}},
      {"double", Value(-0.25), CLAUSE_EQUALS, u"N = -0.25", u"N = ?", {Value(-0.25)}},
      {"currency",
       Value::CurrencyUnits(125000),
       CLAUSE_EQUALS,
       u"N = 12.5",
       u"N = ?",
       {Value::CurrencyUnits(125000)}},
      {"decimal", decimal, CLAUSE_EQUALS, u"N = 1.25", u"N = ?", {decimal}},
      {"byte", Value::Byte(200), CLAUSE_EQUALS, u"N = 200", u"N = ?", {Value::Byte(200)}},
      {"machine integer", Value::IntPtr(1), CLAUSE_EQUALS, u"N = 1", u"N = ?", {Value::IntPtr(1)}},
      {"Boolean", Value(true), CLAUSE_EQUALS, u"N = True", u"N = ?", {Value(true)}},
      {"date", date, CLAUSE_GREATERTHANOREQUAL, u"N >= '2026-12-22 10:30:00'", u"N >= ?", {date}},
      {"by reference",
       Value::Ref(target),
       CLAUSE_EQUALS,
       u"N = 'referred'",
       u"N = ?",
       {Value(u"referred")}},
      {"LIKE on a number is =", Value(7), CLAUSE_LIKE, u"N = 7", u"N = ?", {Value(7)}},
      {"pattern", Value(u"O'B"), CLAUSE_LIKE, u"N LIKE '%O''B%'", u"N LIKE ?", {Value(u"%O'B%")}},
      {"pattern of a number",
       Value(12),
       CLAUSE_STARTWITH,
       u"N LIKE '12%'",
       u"N LIKE ?",
       {Value(u"12%")}},
      {"pattern of a date",
       Value::DateFromParts(2026, 12, 22),
       CLAUSE_ENDWITH,
       u"N LIKE '%2026-12-22'",
       u"N LIKE ?",
       {Value(u"%2026-12-22")}},
      {"empty: no literal", Value(), CLAUSE_EQUALS, u"N = ", u"N = ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clsOrbelinEx b;
    b.AddTable(u"T");
    b.AddSimpleWhereClause(u"N", c.value, {}, c.op);
    EXPECT_EQ(Show(WherePart(b.SQL())), Show(c.sql));
    EXPECT_EQ(Show(WherePart(b.ParameterizedSQL())), Show(c.parameterized));
    const Value parameters = b.Parameters();
    ASSERT_EQ(parameters.kind(), kArray + kVariant);
    EXPECT_EQ(parameters.array().bounds[0].lower, 0);
    EXPECT_EQ(parameters.array().elements, c.parameters) << ShowParameters(parameters);
  }
}

TEST(Parameters, EscapedPatternKeepsItsEscapeClauseInTheText) {
  clsOrbelinEx b;
  b.Engine(ENGINE_POSTGRESQL);
  b.EscapeWildcards(true);
  b.AddTable(u"T");
  b.AddSimpleWhereClause(u"Note", Value(u"50%"), {}, CLAUSE_STARTWITH);
  EXPECT_EQ(b.SQL(), u"SELECT * FROM T WHERE (Note LIKE '50!%%' ESCAPE '!')");
  EXPECT_EQ(b.ParameterizedSQL(), u"SELECT * FROM T WHERE (Note LIKE $1 ESCAPE '!')");
  EXPECT_EQ(b.Parameters(), Value::Array({Value(u"50!%%")}));
}

// Native placeholders are the default and follow the engine in force when
// the text is read; Reset keeps the style, and a style set stays.
TEST(Parameters, NativeStyleWritesEachEnginesOwnPlaceholders) {
  struct Case {
    ENGINE_TYPE engine;
    const char16_t* parameterized;
  };
  const Case cases[] = {
      {ENGINE_GENERIC, u"SELECT * FROM T WHERE (a = ?) AND (b = ?)"},
      {ENGINE_ACCESS_DAO, u"SELECT * FROM T WHERE (a = ?) AND (b = ?)"},
      {ENGINE_ACCESS_ADO, u"SELECT * FROM T WHERE (a = ?) AND (b = ?)"},
      {ENGINE_SQLSERVER, u"SELECT * FROM T WHERE (a = @p1) AND (b = @p2)"},
      {ENGINE_POSTGRESQL, u"SELECT * FROM T WHERE (a = $1) AND (b = $2)"},
      {ENGINE_MYSQL, u"SELECT * FROM T WHERE (a = ?) AND (b = ?)"},
      {ENGINE_SQLITE, u"SELECT * FROM T WHERE (a = ?) AND (b = ?)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.engine);
    clsOrbelinEx b;
    EXPECT_EQ(b.ParameterStyle(), PARAMETER_NATIVE);
    b.Engine(c.engine);
    b.AddTable(u"T");
    b.AddSimpleWhereClause(u"a", Value(1));
    b.AddSimpleWhereClause(u"b", Value(2));
    EXPECT_EQ(Show(b.ParameterizedSQL()), Show(c.parameterized));
    b.ParameterStyle(PARAMETER_QUESTION);
    EXPECT_EQ(Show(b.ParameterizedSQL()), Show(u"SELECT * FROM T WHERE (a = ?) AND (b = ?)"));
    b.ParameterStyle(PARAMETER_NATIVE);
    b.Reset();
    EXPECT_EQ(b.ParameterStyle(), PARAMETER_NATIVE);
  }
}

TEST(Parameters, InsertAndUpdateValuesInEveryStyle) {
  const Value date = Value::DateFromParts(2026, 12, 22);
  auto fill = [&](clsOrbelinEx& b, STATEMENT_TYPE type) {
    b.StatementType(type);
    b.AddTable(u"T");
    b.AddFields({Value(u"a"), Value(u"b"), Value(u"c"), Value(u"d"), Value(u"e"), Value(u"f")});
    b.AddValue(Value(u"x'y"));
    b.AddValues({Value(1.5), Value()});  // empty stays NULL
    b.AutoQuote(false);
    b.AddValue(Value(u"CURRENT_DATE"));  // SQL the client wrote
    b.AutoQuote(true);
    b.ListAddValues(Value::Array({date, Value::Null()}));
    b.AddSimpleWhereClause(u"ID", Value(9));
    b.AddComplexWhereClause(u"k = 'w'");
  };
  struct Case {
    STATEMENT_TYPE type;
    PARAMETER_STYLE style;
    const char16_t* parameterized;
  };
  const std::vector<Case> cases = {
      {TYPE_INSERT, PARAMETER_QUESTION,
       u"INSERT INTO T (a, b, c, d, e, f) VALUES (?, ?, NULL, CURRENT_DATE, ?, NULL)"},
      {TYPE_INSERT, PARAMETER_NUMBERED,
       u"INSERT INTO T (a, b, c, d, e, f) VALUES ($1, $2, NULL, CURRENT_DATE, $3, NULL)"},
      {TYPE_UPDATE, PARAMETER_NAMED,
       u"UPDATE T SET a = @p1, b = @p2, c = NULL, d = CURRENT_DATE, e = @p3, f = NULL "
       u"WHERE (ID = @p4) AND (k = 'w')"},
      {TYPE_UPDATE, PARAMETER_QUESTION,
       u"UPDATE T SET a = ?, b = ?, c = NULL, d = CURRENT_DATE, e = ?, f = NULL "
       u"WHERE (ID = ?) AND (k = 'w')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Show(c.parameterized));
    clsOrbelinEx b;
    b.ParameterStyle(c.style);
    fill(b, c.type);
    const std::u16string sql = b.SQL();
    EXPECT_EQ(Show(b.ParameterizedSQL()), Show(c.parameterized));
    std::vector<Value> expected = {Value(u"x'y"), Value(1.5), date};
    if (c.type == TYPE_UPDATE) expected.push_back(Value(9));
    EXPECT_EQ(b.Parameters().array().elements, expected) << ShowParameters(b.Parameters());
    EXPECT_EQ(b.SQL(), sql) << "reading the parameters changed SQL";
  }
}

TEST(Parameters, StyleIsReadWhenTheTextIsReadAndOtherNumbersAreIgnored) {
  clsOrbelinEx b;
  b.AddTable(u"T");
  for (int i = 1; i <= 11; ++i) b.AddSimpleWhereClause(u"c", Value(i));
  b.ParameterStyle(PARAMETER_NAMED);
  b.ParameterStyle(static_cast<PARAMETER_STYLE>(4));
  EXPECT_EQ(b.ParameterStyle(), PARAMETER_NAMED);
  const std::u16string text = b.ParameterizedSQL();
  EXPECT_TRUE(text.ends_with(u"AND (c = @p10) AND (c = @p11)")) << Show(text);
  b.ParameterStyle(PARAMETER_NUMBERED);
  EXPECT_TRUE(b.ParameterizedSQL().starts_with(u"SELECT * FROM T WHERE (c = $1) AND (c = $2)"));
  EXPECT_EQ(b.Parameters().array().elements.size(), 11u);
}

// Numbers carry from 9 to 10, 99 to 100 and 999 to 1000, and the values of
// an UPDATE and its conditions count on from one to the other.
TEST(Parameters, PlaceholdersAreNumberedInOrderAcrossEveryCarry) {
  for (const auto& [style, lead] : {std::pair{PARAMETER_NUMBERED, std::u16string(u"$")},
                                    std::pair{PARAMETER_NAMED, std::u16string(u"@p")}}) {
    clsOrbelinEx b;
    b.ParameterStyle(style);
    b.StatementType(TYPE_UPDATE);
    b.AddTable(u"T");
    b.AddField(u"a");
    b.AddField(u"b");
    b.AddValues({Value(1), Value(u"x")});
    std::u16string expected = u"UPDATE T SET a = " + lead + u"1, b = " + lead + u"2";
    for (int i = 3; i <= 1002; ++i) {
      b.AddSimpleWhereClause(u"c", Value(i));
      const std::u16string number = FromUtf8(std::to_string(i));
      expected += (i == 3 ? u" WHERE (c = " : u" AND (c = ") + lead + number + u")";
    }
    EXPECT_EQ(b.ParameterizedSQL(), expected);
    EXPECT_EQ(b.Parameters().array().elements.size(), 1002u);
  }
}

TEST(Parameters, InlineWhereSQLHoldsNoValueLiteral) {
  clsOrbelinEx b;
  b.ComplexFromClause(u"T t JOIN U u ON t.id = u.id AND u.k = 'x'");
  b.AddField(u"Full Name");
  b.AutoQuote(false);
  b.AddSimpleWhereClause(u"a", Value(u"t.b"));  // a column, written by the client
  b.AddSimpleWhereClause(u"c", Value(u"x"), {}, CLAUSE_STARTWITH);  // unquoted pattern
  b.AutoQuote(true);
  b.NullComparisons(true);
  b.AddSimpleWhereClause(u"d", Value::Null());
  b.AddComplexWhereClause(u"e = 'literal'");
  const std::u16string sql = b.SQL();
  EXPECT_EQ(b.ParameterizedSQL(), sql);
  EXPECT_EQ(b.Parameters(), Value::Array({}));
}

TEST(Parameters, FailWhenSQLFailsAndChangeNothing) {
  clsOrbelinEx b;
  b.StatementType(TYPE_INSERT);
  b.AddValue(Value(1));
  b.ListAddValues(Value::Array({Value::Array({Value(1)})}));  // no text: fails when read
  for (const std::int32_t error : {kErrSubscriptOutOfRange, kErrTypeMismatch}) {
    SCOPED_TRACE(error);
    const internal::BuilderState before = internal::StateAccess::Of(b);
    for (auto read : std::vector<std::function<void()>>{
             [&] { b.SQL(); }, [&] { b.ParameterizedSQL(); }, [&] { b.Parameters(); }}) {
      EXPECT_EQ(ErrorOf(read), error);
      EXPECT_EQ(internal::StateAccess::Of(b), before);
    }
    b.AddTable(u"T");
  }
}

// ---- TableNames -----------------------------------------------------------------

TEST(TableNames, NamesWhatTableCountCounts) {
  struct Case {
    const char* what;
    std::function<void(clsOrbelinEx&)> source;
    std::vector<Value> names;
  };
  const std::vector<Case> cases = {
      {"none", [](clsOrbelinEx&) {}, {}},
      {"table list",
       [](clsOrbelinEx& b) {
         b.AddTable(u"Orders");
         b.AddTable(u"Order Lines");
         b.AddTable(u"orders");
       },
       {Value(u"Orders"), Value(u"[Order Lines]")}},
      {"join",
       [](clsOrbelinEx& b) { b.SetupJoin(u"Orders", u"ID", u"Customers", u"OID"); },
       {Value(u"Orders"), Value(u"Customers")}},
      {"join of one table",
       [](clsOrbelinEx& b) { b.SetupJoin(u"Orders", u"ID", u"ORDERS", u"PID"); },
       {Value(u"Orders")}},
      {"written clause",
       [](clsOrbelinEx& b) {
         b.ComplexFromClause(
             u"Orders o JOIN customers c ON o.CID = c.ID LEFT JOIN Customers c2 ON c2.ID = o.X");
       },
       {Value(u"Orders"), Value(u"customers")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clsOrbelinEx b;
    c.source(b);
    const Value names = b.TableNames();
    ASSERT_EQ(names.kind(), kArray + kVariant);
    EXPECT_EQ(names.array().bounds[0].lower, 0);
    EXPECT_EQ(names.array().elements, c.names) << ShowParameters(names);
    EXPECT_EQ(static_cast<std::int32_t>(names.array().elements.size()), b.TableCount());
  }
  clsOrbelinEx b;
  b.ComplexFromClause(u"Orders INNER JOIN");
  EXPECT_EQ(ErrorOf([&] { b.TableNames(); }), kErrSubscriptOutOfRange);
  EXPECT_EQ(ErrorOf([&] { b.TableCount(); }), kErrSubscriptOutOfRange);
}

// ---- Strict -------------------------------------------------------------------

TEST(Strict, RefusesStatementsThatDoMoreOrLessThanAsked) {
  struct Case {
    const char* what;
    std::function<void(clsOrbelinEx&)> build;
    std::int32_t error;
  };
  auto where = [](clsOrbelinEx& b) { b.AddSimpleWhereClause(u"ID", Value(1)); };
  const std::vector<Case> cases = {
      {"SELECT without a source", [](clsOrbelinEx& b) { b.AddField(u"a"); }, kErrNoTable},
      {"SELECT with a blank table",
       [](clsOrbelinEx& b) {
         b.AddTable(u"   ");
         b.AddTable(u"T");
       },
       kErrNoTable},
      {"SELECT joining a blank table", [](clsOrbelinEx& b) { b.SetupJoin(u"A", u"x", u" ", u"y"); },
       kErrNoTable},
      {"SELECT from a written clause", [](clsOrbelinEx& b) { b.ComplexFromClause(u"A, B"); }, 0},
      {"INSERT without a table list",
       [](clsOrbelinEx& b) {
         b.StatementType(TYPE_INSERT);
         b.AddValue(Value(1));
       },
       kErrSubscriptOutOfRange},
      {"INSERT with a blank table",
       [](clsOrbelinEx& b) {
         b.StatementType(TYPE_INSERT);
         b.AddTable(u" ");
       },
       kErrTableNameNotSet},
      {"INSERT without values",
       [](clsOrbelinEx& b) {
         b.StatementType(TYPE_INSERT);
         b.AddTable(u"T");
         b.AddField(u"a");
       },
       kErrValuesDoNotMatchColumns},
      {"INSERT with more values than columns",
       [](clsOrbelinEx& b) {
         b.StatementType(TYPE_INSERT);
         b.AddTable(u"T");
         b.AddField(u"a");
         b.AddValues({Value(1), Value(2)});
       },
       kErrValuesDoNotMatchColumns},
      {"INSERT of values without columns",
       [](clsOrbelinEx& b) {
         b.StatementType(TYPE_INSERT);
         b.AddTable(u"T");
         b.AddValues({Value(1), Value(2)});
       },
       0},
      {"UPDATE with a blank table before any other fault",
       [](clsOrbelinEx& b) {
         b.StatementType(TYPE_UPDATE);
         b.AddTable(u"");
       },
       kErrNoTable},
      {"UPDATE with fewer values than columns, no condition",
       [](clsOrbelinEx& b) {
         b.StatementType(TYPE_UPDATE);
         b.AddTable(u"T");
         b.AddFields({Value(u"a"), Value(u"b")});
         b.AddValue(Value(1));
       },
       kErrValuesDoNotMatchColumns},
      {"UPDATE of values without columns",
       [&](clsOrbelinEx& b) {
         b.StatementType(TYPE_UPDATE);
         b.AddTable(u"T");
         b.AddValue(Value(1));
         where(b);
       },
       kErrValuesDoNotMatchColumns},
      {"UPDATE without a condition",
       [](clsOrbelinEx& b) {
         b.StatementType(TYPE_UPDATE);
         b.AddTable(u"T");
         b.AddField(u"a");
         b.AddValue(Value(1));
       },
       kErrNoCondition},
      {"UPDATE as asked",
       [&](clsOrbelinEx& b) {
         b.StatementType(TYPE_UPDATE);
         b.AddTable(u"T");
         b.AddField(u"a");
         b.AddValue(Value(1));
         where(b);
       },
       0},
      {"DELETE without a table list",
       [](clsOrbelinEx& b) {
         b.StatementType(TYPE_DELETE);
         b.ComplexFromClause(u"T");
       },
       kErrSubscriptOutOfRange},
      {"DELETE from a blank table",
       [](clsOrbelinEx& b) {
         b.StatementType(TYPE_DELETE);
         b.AddTable(u"");
       },
       kErrNoTable},
      {"DELETE without a condition (a failed one ignored)",
       [](clsOrbelinEx& b) {
         b.StatementType(TYPE_DELETE);
         b.AddTable(u"T");
         ErrorOf([&] { b.AddSimpleWhereClause(u"ID", Value::Null()); });
       },
       kErrNoCondition},
      {"DELETE as asked",
       [&](clsOrbelinEx& b) {
         b.StatementType(TYPE_DELETE);
         b.AddTable(u"T");
         where(b);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clsOrbelinEx b;
    c.build(b);
    // Off, the statement renders (or fails) as clsOrbelin's does.
    const std::int32_t lenient = ErrorOf([&] { b.SQL(); });
    EXPECT_TRUE(lenient == 0 || lenient == c.error) << lenient;
    b.Strict(true);
    const internal::BuilderState before = internal::StateAccess::Of(b);
    for (auto read : std::vector<std::function<void()>>{
             [&] { b.SQL(); }, [&] { b.ParameterizedSQL(); }, [&] { b.Parameters(); }}) {
      EXPECT_EQ(ErrorOf(read), c.error);
      EXPECT_EQ(internal::StateAccess::Of(b), before);
    }
    b.Reset();
    EXPECT_TRUE(b.Strict()) << "Reset keeps Strict";
  }
}

// A condition that would match every row or not run is refused by the call
// that would record it, and nothing is recorded; Strict off records it.
TEST(Strict, RefusesConditionsThatMatchEverythingOrCannotRun) {
  struct Case {
    const char* what;
    EngineSetup setup;
    bool escape;
    std::function<void(clsOrbelinEx&)> add;
    std::int32_t error;  // 0: recorded under Strict too
  };
  auto simple = [](Value v, CLAUSE_OPERATOR op, WHERE_CLAUSE_LOGIC logic = LOGIC_AND) {
    return [=](clsOrbelinEx& b) { b.AddSimpleWhereClause(u"note", v, {}, op, logic); };
  };
  auto written = [](std::u16string clause, WHERE_CLAUSE_LOGIC logic = LOGIC_AND) {
    return [=](clsOrbelinEx& b) { b.AddComplexWhereClause(clause, logic); };
  };
  const EngineSetup kAnsi{}, kPg{.engine = ENGINE_POSTGRESQL}, kDao{.engine = ENGINE_ACCESS_DAO},
      kAdo{.engine = ENGINE_ACCESS_ADO}, kAccess{.dialect = SQL_TYPE_ACCESS},
      kNoLike{.auto_like = false}, kNoQuote{.auto_quote = false};
  const auto kOr7 = static_cast<WHERE_CLAUSE_LOGIC>(7);
  const auto kOp9 = static_cast<CLAUSE_OPERATOR>(9);
  const std::vector<Case> cases = {
      {"= Empty", kAnsi, false, simple(Value(), CLAUSE_EQUALS), kErrConditionWithoutValue},
      {"> Empty", kPg, false, simple(Value(), CLAUSE_GREATERTHAN), kErrConditionWithoutValue},
      {"ENDWITH Empty", kPg, true, simple(Value(), CLAUSE_ENDWITH), kErrConditionWithoutValue},
      {"= ''", kAnsi, false, simple(Value(u""), CLAUSE_EQUALS), 0},
      {"STARTWITH ''", kPg, false, simple(Value(u""), CLAUSE_STARTWITH), kErrPatternMatchesAll},
      {"LIKE '' escaped", kPg, true, simple(Value(u""), CLAUSE_LIKE), kErrPatternMatchesAll},
      {"LIKE %_% unescaped", kAnsi, false, simple(Value(u"%_%"), CLAUSE_LIKE),
       kErrPatternMatchesAll},
      {"LIKE _ alone", kPg, false, simple(Value(u"_"), CLAUSE_LIKE), kErrPatternMatchesAll},
      {"LIKE %_% escaped is literal", kPg, true, simple(Value(u"%_%"), CLAUSE_LIKE), 0},
      {"LIKE % without AutoLike", kNoLike, false, simple(Value(u"%"), CLAUSE_LIKE),
       kErrPatternMatchesAll},
      {"LIKE '' without AutoLike", kNoLike, false, simple(Value(u""), CLAUSE_LIKE),
       kErrPatternMatchesAll},
      {"LIKE % without AutoQuote", kNoQuote, true, simple(Value(u"%"), CLAUSE_LIKE),
       kErrPatternMatchesAll},
      {"DAO: *?", kDao, false, simple(Value(u"*?"), CLAUSE_LIKE), kErrPatternMatchesAll},
      {"DAO: % is a character", kDao, false, simple(Value(u"%"), CLAUSE_LIKE), 0},
      {"DAO: # matches digits only", kDao, false, simple(Value(u"#"), CLAUSE_LIKE), 0},
      {"ADO: %", kAdo, false, simple(Value(u"%"), CLAUSE_ENDWITH), kErrPatternMatchesAll},
      {"generic Access: *", kAccess, false, simple(Value(u"*"), CLAUSE_STARTWITH),
       kErrPatternMatchesAll},
      {"STARTWITH a number", kAnsi, false, simple(Value(1), CLAUSE_STARTWITH), 0},
      {"STARTWITH one letter", kPg, false, simple(Value(u"a"), CLAUSE_STARTWITH), 0},
      {"= % is no pattern", kAnsi, false, simple(Value(u"%"), CLAUSE_EQUALS), 0},
      {"Logic 7", kAnsi, false, simple(Value(1), CLAUSE_EQUALS, kOr7), kErrNotEnumerationMember},
      {"Op 9", kAnsi, false, simple(Value(1), kOp9), kErrNotEnumerationMember},
      {"Op -1 before an empty value", kAnsi, false,
       simple(Value(), static_cast<CLAUSE_OPERATOR>(-1)), kErrNotEnumerationMember},
      {"written, empty", kAnsi, false, written(u""), kErrBlankCondition},
      {"written, blanks", kAnsi, false, written(u" \t\r\n "), kErrBlankCondition},
      {"written, Logic 7", kAnsi, false, written(u"a = 1", kOr7), kErrNotEnumerationMember},
      {"written, LOGIC_OR", kAnsi, false, written(u"a = 1", LOGIC_OR), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool strict : {false, true}) {
      clsOrbelinEx b = Escaping(c.setup);
      b.EscapeWildcards(c.escape);
      b.Strict(strict);
      const internal::BuilderState before = internal::StateAccess::Of(b);
      const std::int32_t error = ErrorOf([&] { c.add(b); });
      EXPECT_EQ(error, strict ? c.error : 0);
      if (error != 0) {
        EXPECT_EQ(internal::StateAccess::Of(b), before);
      } else {
        EXPECT_EQ(internal::StateAccess::Of(b).where_items.size(), 1u);
      }
    }
  }
}

// A condition's column (and its table) must read as a name under Strict:
// what the writer keeps as the caller wrote it is SQL, and "1=1) OR (id"
// would make a DELETE match every row. Strict off writes it as ever.
TEST(Strict, RefusesAColumnThatWouldBeWrittenAsSql) {
  struct Case {
    const char* field;
    const char* table;
    bool auto_bracket;
    bool refused;
  };
  const Case kCases[] = {
      {"Age", "", true, false},
      {"Last Name", "", true, false},
      {"Order ID", "Order Details", true, false},
      {"Orders.Order ID", "", true, false},
      {"select", "", true, false},  // a reserved word, quoted
      {"\u00C9t\u00E9", "", true, false},
      {"[1=1) OR (id]", "", true, false},  // one column, in brackets
      {"1=1) OR (id", "", true, true},
      {"Count(id)", "", true, true},
      {"id", "t) OR (1=1", true, true},
      {"Orders.Total(x)", "", true, true},
      {"Last Name", "", false, true},  // AutoBracket off: written as given
      {"Age", "", false, false},
  };
  const ENGINE_TYPE kEngines[] = {ENGINE_GENERIC,   ENGINE_ACCESS_DAO, ENGINE_ACCESS_ADO,
                                  ENGINE_SQLSERVER, ENGINE_POSTGRESQL, ENGINE_MYSQL,
                                  ENGINE_SQLITE};
  for (const ENGINE_TYPE engine : kEngines) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.field) + " / " + c.table + " on engine " + std::to_string(engine));
      for (bool strict : {false, true}) {
        clsOrbelinEx b;
        b.Engine(engine);
        b.AutoBracket(c.auto_bracket);
        b.StatementType(TYPE_DELETE);
        b.AddTable(u"t");
        b.Strict(strict);
        const internal::BuilderState before = internal::StateAccess::Of(b);
        const std::int32_t error = ErrorOf(
            [&] { b.AddSimpleWhereClause(FromUtf8(c.field), Value(5), FromUtf8(c.table)); });
        EXPECT_EQ(error, strict && c.refused ? kErrColumnNotAName : 0);
        if (error != 0) EXPECT_EQ(internal::StateAccess::Of(b), before);
      }
    }
  }
}

TEST(Strict, EmptyValueWithNullComparisonsAsksForNullAndRecordedConditionsAreNotJudgedAgain) {
  clsOrbelinEx b;
  b.StatementType(TYPE_DELETE);
  b.AddTable(u"notes");
  b.NullComparisons(true);
  b.Strict(true);
  b.AddSimpleWhereClause(u"note", Value());
  EXPECT_EQ(b.SQL(), u"DELETE FROM notes WHERE (note IS NULL)");

  // Recorded before Strict was on: reading stays as it was.
  clsOrbelinEx late;
  late.StatementType(TYPE_DELETE);
  late.AddTable(u"notes");
  late.AddSimpleWhereClause(u"note", Value(u""), {}, CLAUSE_STARTWITH);
  late.Strict(true);
  EXPECT_EQ(late.SQL(), u"DELETE FROM notes WHERE (note LIKE '%')");
}

// ---- Same output as clsOrbelin --------------------------------------------------

// Call sequences covering every member of clsOrbelin; each runs on both
// classes, which must render, count and fail alike.
TEST(ClsOrbelinEx, WithDefaultsBehavesAsClsOrbelin) {
  using Calls = std::function<void(clsOrbelin&)>;
  const Value date = Value::DateFromParts(2026, 12, 22, 8, 0, 0);
  const std::vector<Calls> sequences = {
      [](clsOrbelin&) {},
      [](clsOrbelin& b) {
        b.AddField(u"First Name");
        b.AddField(u"Age", u"Sales Data");
        b.AddTable(u"Customers");
        b.AddSimpleWhereClause(u"Last Name", Value(u"O'Brien"));
        b.AddOrderClause(u"Age", Value(true));
      },
      [&](clsOrbelin& b) {
        b.SQLType(SQL_TYPE_ACCESS);
        b.AddTable(u"T");
        b.AddSimpleWhereClause(u"N", Value(u"50%_[x]*"), {}, CLAUSE_LIKE);
        b.AddSimpleWhereClause(u"D", date, {}, CLAUSE_GREATERTHAN, LOGIC_OR);
        b.AddSimpleWhereClause(u"E", Value(), u"T", CLAUSE_DOESNOTEQUAL);
        b.AddSimpleWhereClause(u"F", Value(7), {}, CLAUSE_ENDWITH);
        b.AddComplexWhereClause(u"G = 1", static_cast<WHERE_CLAUSE_LOGIC>(5));
        b.AddOrderClause(u"N", Value(u"False"));
      },
      [&](clsOrbelin& b) {
        b.StatementType(TYPE_INSERT);
        b.AddTable(u"T");
        b.ListAddFields(Value::NewCollection({Value(u" a "), Value(), Value(u"b c")}), u"T");
        b.AddValues({Value(1), Value(u"x'"), Value()});
        b.ListAddValues(Value::Array({date, Value::Null(), Value(true), Value(u"q")}));
        b.AutoQuote(false);
        b.AddValue(Value(u"NOW()"));
      },
      [&](clsOrbelin& b) {
        b.StatementType(TYPE_UPDATE);
        b.AddTable(u"T");
        b.AddFields({Value(u"a"), Value(u"b"), Value(u"c")});
        b.AddValues({Value(1), Value(2)});
        b.AddSimpleWhereClause(u"ID", Value::CurrencyUnits(5), {}, CLAUSE_LESSTHAN);
      },
      [](clsOrbelin& b) {
        b.StatementType(TYPE_DELETE);
        b.AddTable(u"T");
        b.AddTable(u"U");
        ErrorOf([&] { b.AddSimpleWhereClause(u"ID", Value::Null()); });
      },
      [](clsOrbelin& b) {
        b.JoinType(FULL_JOIN);
        b.SetupJoin(u"Customers", u"ID", u"Orders", u"c.CustomerID", CLAUSE_DOESNOTEQUAL,
                    FULL_JOIN);
        b.AutoLike(false);
        b.AddSimpleWhereClause(u"N", Value(u"a%"), u"Customers", CLAUSE_STARTWITH);
      },
      [](clsOrbelin& b) {
        b.SQLType(SQL_TYPE_ACCESS);
        b.SetupJoin(u"A", u"x", u"B", u"y", CLAUSE_EQUALS, FULL_JOIN);
        b.AutoBracket(false);
        b.AddField(u"Order Date");
      },
      [](clsOrbelin& b) {
        b.ComplexFromClause(u"from Orders o JOIN Lines l ON o.ID = l.OID");
        b.AddSimpleWhereClause(u"x", Value(u"y"));
        b.Reset();
        b.AddTable(u"T");
      },
      [](clsOrbelin& b) {
        b.StatementType(TYPE_INSERT);
        b.AddTable(u"  ");
      },
      [](clsOrbelin& b) { b.StatementType(TYPE_UPDATE); },
  };
  for (std::size_t i = 0; i < sequences.size(); ++i) {
    SCOPED_TRACE("sequence " + std::to_string(i));
    clsOrbelin plain;
    clsOrbelinEx ex;
    sequences[i](plain);
    sequences[i](ex);
    std::u16string plain_sql, ex_sql;
    EXPECT_EQ(ErrorOf([&] { plain_sql = plain.SQL(); }), ErrorOf([&] { ex_sql = ex.SQL(); }));
    EXPECT_EQ(Show(ex_sql), Show(plain_sql));
    std::int32_t plain_count = -1, ex_count = -1;
    EXPECT_EQ(ErrorOf([&] { plain_count = plain.TableCount(); }),
              ErrorOf([&] { ex_count = ex.TableCount(); }));
    EXPECT_EQ(ex_count, plain_count);
    EXPECT_EQ(ex.JoinType(), plain.JoinType());
    EXPECT_EQ(ex.SQLType(), plain.SQLType());
  }
}

TEST(ClsOrbelinEx, CopiesAndMovedFromInstancesKeepTheirClass) {
  clsOrbelinEx b;
  b.ParameterStyle(PARAMETER_NUMBERED);
  b.AddTable(u"T");
  b.AddSimpleWhereClause(u"ID", Value(5));
  clsOrbelinEx copy(b);
  EXPECT_EQ(copy.ParameterizedSQL(), u"SELECT * FROM T WHERE (ID = $1)");
  clsOrbelinEx moved(std::move(b));
  EXPECT_EQ(moved.Parameters(), Value::Array({Value(5)}));
  // NOLINTNEXTLINE(bugprone-use-after-move): a moved-from instance reads as a new one.
  EXPECT_EQ(b.ParameterStyle(), PARAMETER_NATIVE);
  b.AddTable(u"U");
  b.AddSimpleWhereClause(u"ID", Value(6));
  EXPECT_EQ(b.ParameterizedSQL(), u"SELECT * FROM U WHERE (ID = ?)");
  EXPECT_EQ(b.Parameters(), Value::Array({Value(6)}));
}

}  // namespace
}  // namespace orbelin
