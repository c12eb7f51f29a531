// AddSimpleWhereClause, observed through the rendered SELECT and the
// condition lists.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "builder/builder_state.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "orbelin/value.hpp"
#include "render/state.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using internal::StateAccess;
using testing::ErrorOf;
using testing::OtherObjectRef;
using testing::Show;

struct Settings {
  std::int32_t dialect = SQL_TYPE_ANSI;
  bool auto_quote = true;
  bool auto_like = true;
  bool auto_bracket = true;
};

struct ConditionCase {
  const char16_t* field;
  Value value;
  const char16_t* table;
  std::int32_t op;
  const char16_t* ansi;
  const char16_t* access;
};

// The WHERE part of "SELECT * FROM T" after one condition, or the whole
// statement when it does not have the expected shape.
std::u16string Condition(const char16_t* field, const Value& value, const char16_t* table,
                         std::int32_t op, const Settings& settings) {
  clsOrbelin b;
  b.SQLType(static_cast<SQL_TYPE>(settings.dialect));
  b.AutoQuote(settings.auto_quote);
  b.AutoLike(settings.auto_like);
  b.AutoBracket(settings.auto_bracket);
  b.AddTable(u"T");
  b.AddSimpleWhereClause(field, value, table, static_cast<CLAUSE_OPERATOR>(op));
  const std::u16string sql = b.SQL();
  const std::u16string head = u"SELECT * FROM T WHERE (";
  if (sql.size() > head.size() && sql.starts_with(head) && sql.back() == u')') {
    return sql.substr(head.size(), sql.size() - head.size() - 1);
  }
  return u"unexpected statement: " + sql;
}

TEST(AddSimpleWhereClause, RendersTheWorkedExamplesInBothDialects) {
  const std::vector<ConditionCase> cases = {
      // field         value           table              op
      {u"City", Value(u"Paris"), u"", CLAUSE_EQUALS, u"City = 'Paris'", u"City = 'Paris'"},
      {u"City", Value(u"Paris"), u"Customers", CLAUSE_EQUALS, u"Customers.City = 'Paris'",
       u"Customers.City = 'Paris'"},
      {u"Unit Price", Value(10), u"Order Details", CLAUSE_GREATERTHAN,
       u"[Order Details].[Unit Price] > 10", u"[Order Details].[Unit Price] > 10"},
      {u"Qty", Value(u"5"), u"", CLAUSE_LESSTHANOREQUAL, u"Qty <= '5'", u"Qty <= '5'"},
      {u"Qty", Value(5), u"", CLAUSE_DOESNOTEQUAL, u"Qty <> 5", u"Qty <> 5"},
      {u"Name", Value(u"Smith"), u"", CLAUSE_LIKE, u"Name LIKE '%Smith%'", u"Name LIKE '*Smith*'"},
      {u"Name", Value(u"Sm"), u"", CLAUSE_STARTWITH, u"Name LIKE 'Sm%'", u"Name LIKE 'Sm*'"},
      {u"Name", Value(u"son"), u"", CLAUSE_ENDWITH, u"Name LIKE '%son'", u"Name LIKE '*son'"},
      {u"Qty", Value(5), u"", CLAUSE_LIKE, u"Qty = 5", u"Qty = 5"},
      {u"Code", Value(12), u"", CLAUSE_STARTWITH, u"Code LIKE '12%'", u"Code LIKE '12*'"},
      {u"Name", Value(u"O'Brien"), u"", CLAUSE_EQUALS, u"Name = 'O''Brien'", u"Name = 'O''Brien'"},
      {u"Name", Value(u"O'B"), u"", CLAUSE_STARTWITH, u"Name LIKE 'O''B%'", u"Name LIKE 'O''B*'"},
      {u"Code", Value(u"10%"), u"", CLAUSE_LIKE, u"Code LIKE '%10%%'", u"Code LIKE '*10%*'"},
      // Edge cases of the same steps.
      {u"Notes", Value(), u"", CLAUSE_EQUALS, u"Notes = ", u"Notes = "},
      {u"", Value(5), u"", CLAUSE_EQUALS, u" = 5", u" = 5"},
      {u"City", Value(u"Paris"), u" ", CLAUSE_EQUALS, u".City = 'Paris'", u".City = 'Paris'"},
      {u"City", Value(u" Paris "), u"", CLAUSE_EQUALS, u"City = ' Paris '", u"City = ' Paris '"},
      {u"F", Value(u"x"), u"", 9, u"F = 'x'", u"F = 'x'"},
      {u"F", Value(u"x"), u"", -1, u"F = 'x'", u"F = 'x'"},
      {u"F", Value(2.5), u"", 9, u"F = 2.5", u"F = 2.5"},
      {u"Active", Value(true), u"", CLAUSE_EQUALS, u"Active = True", u"Active = True"},
      {u"Code", Value(12), u"", CLAUSE_ENDWITH, u"Code LIKE '%12'", u"Code LIKE '*12'"},
      {u"Notes", Value(), u"", CLAUSE_STARTWITH, u"Notes LIKE '%'", u"Notes LIKE '*'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.ansi));
    Settings ansi;
    Settings access;
    access.dialect = SQL_TYPE_ACCESS;
    EXPECT_EQ(Show(Condition(c.field, c.value, c.table, c.op, ansi)), Show(c.ansi));
    EXPECT_EQ(Show(Condition(c.field, c.value, c.table, c.op, access)), Show(c.access));
  }
}

struct SettingsCase {
  Settings settings;
  const char16_t* field;
  Value value;
  const char16_t* table;
  std::int32_t op;
  const char16_t* want;
};

TEST(AddSimpleWhereClause, DecoratesByAutoLikeAndAutoQuote) {
  const Settings no_quote{SQL_TYPE_ANSI, false, true, true};
  const Settings no_like{SQL_TYPE_ANSI, true, false, true};
  const Settings neither{SQL_TYPE_ANSI, false, false, true};
  const Settings no_bracket{SQL_TYPE_ANSI, true, true, false};
  const Settings access_no_quote{SQL_TYPE_ACCESS, false, true, true};
  const std::vector<SettingsCase> cases = {
      {no_quote, u"City", Value(u"Paris"), u"", CLAUSE_EQUALS, u"City = Paris"},
      {no_quote, u"Code", Value(12), u"", CLAUSE_STARTWITH, u"Code LIKE 12%"},
      {no_like, u"Name", Value(u"Smith"), u"", CLAUSE_LIKE, u"Name LIKE 'Smith'"},
      {neither, u"Name", Value(u"Smith"), u"", CLAUSE_ENDWITH, u"Name LIKE Smith"},
      {no_bracket, u"Unit Price", Value(10), u"Order Details", CLAUSE_GREATERTHAN,
       u"Order Details.Unit Price > 10"},
      // The remaining combinations of the two settings with each pattern form.
      {no_quote, u"Name", Value(u"Smith"), u"", CLAUSE_LIKE, u"Name LIKE %Smith%"},
      {no_like, u"Code", Value(12), u"", CLAUSE_STARTWITH, u"Code LIKE '12'"},
      {neither, u"Code", Value(12), u"", CLAUSE_STARTWITH, u"Code LIKE 12"},
      {neither, u"Name", Value(u"Smith"), u"", CLAUSE_EQUALS, u"Name = Smith"},
      {no_like, u"Name", Value(u"O'B"), u"", CLAUSE_ENDWITH, u"Name LIKE 'O''B'"},
      {access_no_quote, u"Name", Value(u"Sm"), u"", CLAUSE_STARTWITH, u"Name LIKE Sm*"},
      {no_like, u"Qty", Value(5), u"", CLAUSE_LIKE, u"Qty = 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.want));
    EXPECT_EQ(Show(Condition(c.field, c.value, c.table, c.op, c.settings)), Show(c.want));
  }
}

TEST(AddSimpleWhereClause, WritesDatesAsLiteralsOfTheDialect) {
  const Value day = Value::DateFromParts(2026, 12, 22);
  const Value moment = Value::DateFromParts(2026, 12, 22, 10, 30, 0);
  struct OpWord {
    std::int32_t op;
    const char16_t* word;
  };
  // LIKE on a date compares with "=", so it takes the literal as well.
  const OpWord ops[] = {{CLAUSE_EQUALS, u"="},
                        {CLAUSE_GREATERTHAN, u">"},
                        {CLAUSE_LESSTHAN, u"<"},
                        {CLAUSE_GREATERTHANOREQUAL, u">="},
                        {CLAUSE_LESSTHANOREQUAL, u"<="},
                        {CLAUSE_DOESNOTEQUAL, u"<>"},
                        {CLAUSE_LIKE, u"="},
                        {9, u"="}};
  for (const OpWord& o : ops) {
    for (bool quote : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "op " << o.op << " AutoQuote " << quote);
      const std::u16string head = std::u16string(u"D ") + o.word + u" ";
      const Settings ansi{SQL_TYPE_ANSI, quote, true, true};
      const Settings access{SQL_TYPE_ACCESS, quote, true, true};
      EXPECT_EQ(Show(Condition(u"D", day, u"", o.op, ansi)), Show(head + u"'2026-12-22'"));
      EXPECT_EQ(Show(Condition(u"D", day, u"", o.op, access)), Show(head + u"#2026-12-22#"));
      EXPECT_EQ(Show(Condition(u"D", moment, u"", o.op, ansi)),
                Show(head + u"'2026-12-22 10:30:00'"));
      EXPECT_EQ(Show(Condition(u"D", moment, u"", o.op, access)),
                Show(head + u"#2026-12-22 10:30:00#"));
    }
  }
  // The starts-with and ends-with patterns are made of the date's text.
  const Settings ansi;
  const Settings access{SQL_TYPE_ACCESS, true, true, true};
  const Settings no_quote{SQL_TYPE_ANSI, false, true, true};
  EXPECT_EQ(Show(Condition(u"D", day, u"", CLAUSE_STARTWITH, ansi)), Show(u"D LIKE '2026-12-22%'"));
  EXPECT_EQ(Show(Condition(u"D", moment, u"", CLAUSE_ENDWITH, access)),
            Show(u"D LIKE '*2026-12-22 10:30:00'"));
  EXPECT_EQ(Show(Condition(u"D", day, u"", CLAUSE_ENDWITH, no_quote)), Show(u"D LIKE %2026-12-22"));
}

TEST(AddSimpleWhereClause, KeepsWhatWasRecordedWhenSettingsChange) {
  clsOrbelin b;
  b.AddTable(u"T");
  b.SQLType(SQL_TYPE_ACCESS);
  b.AddSimpleWhereClause(u"D", Value::DateFromParts(2026, 12, 22));
  b.AddSimpleWhereClause(u"Name", Value(u"Sm"), {}, CLAUSE_STARTWITH);
  b.SQLType(SQL_TYPE_ANSI);
  b.AddSimpleWhereClause(u"City", Value(u"Paris"));
  b.AutoQuote(false);
  b.AutoLike(false);
  EXPECT_EQ(Show(b.SQL()),
            Show(u"SELECT * FROM T WHERE (D = #2026-12-22#) AND (Name LIKE 'Sm*') AND "
                 u"(City = 'Paris')"));
}

TEST(AddSimpleWhereClause, WritesTheDowngradedOperatorBack) {
  clsOrbelin b;
  CLAUSE_OPERATOR op = CLAUSE_LIKE;
  b.AddSimpleWhereClause(u"Qty", Value(5), {}, &op);
  EXPECT_EQ(op, CLAUSE_EQUALS);

  op = CLAUSE_LIKE;
  b.AddSimpleWhereClause(u"Name", Value(u"Smith"), {}, &op);
  EXPECT_EQ(op, CLAUSE_LIKE);

  for (CLAUSE_OPERATOR kept : {CLAUSE_STARTWITH, CLAUSE_ENDWITH, CLAUSE_GREATERTHAN}) {
    op = kept;
    b.AddSimpleWhereClause(u"Qty", Value(5), {}, &op);
    EXPECT_EQ(op, kept);
  }

  // Passed by value, the caller's variable stays as it was.
  op = CLAUSE_LIKE;
  b.AddSimpleWhereClause(u"Qty", Value(5), {}, op);
  EXPECT_EQ(op, CLAUSE_LIKE);
  EXPECT_EQ(Show(StateAccess::Of(b).where_items.back()), Show(u"Qty = 5"));
}

TEST(AddSimpleWhereClause, StoresLogicAsPassed) {
  clsOrbelin b;
  b.AddTable(u"T");
  b.AddSimpleWhereClause(u"A", Value(1), {}, CLAUSE_EQUALS, LOGIC_OR);
  b.AddSimpleWhereClause(u"B", Value(2), {}, CLAUSE_EQUALS, static_cast<WHERE_CLAUSE_LOGIC>(5));
  b.AddSimpleWhereClause(u"C", Value(3), {}, CLAUSE_EQUALS, LOGIC_AND);
  const internal::ConditionList& conditions = StateAccess::Of(b).where_items;
  ASSERT_EQ(conditions.size(), 3u);
  EXPECT_EQ(conditions.info(0).logic, LOGIC_OR);
  EXPECT_EQ(conditions.info(1).logic, 5);
  EXPECT_EQ(conditions.info(2).logic, LOGIC_AND);
  EXPECT_EQ(Show(b.SQL()), Show(u"SELECT * FROM T WHERE (A = 1) OR (B = 2) AND (C = 3)"));
}

struct FailureCase {
  const char* name;
  std::u16string field;
  Value value;
  std::int32_t op;
  std::int32_t error;
  std::int32_t op_after;
};

TEST(AddSimpleWhereClause, RecordsNothingWhenItFails) {
  const std::u16string many_dots(32767, u'.');
  const std::vector<FailureCase> cases = {
      {"omitted value", u"F", Value::Missing(), CLAUSE_LIKE, kErrInvalidArgumentType, CLAUSE_LIKE},
      {"record", u"F", Value::Record(), CLAUSE_EQUALS, kErrInvalidArgumentType, CLAUSE_EQUALS},
      {"null object", u"F", Value::Nothing(), CLAUSE_EQUALS, kErrInvalidArgumentType,
       CLAUSE_EQUALS},
      {"collection holding an error code", u"F", Value::NewCollection({Value::Missing()}),
       CLAUSE_EQUALS, kErrInvalidArgumentType, CLAUSE_EQUALS},
      {"array based at 3", u"F", Value::Array({1, 2, 3}, 3), CLAUSE_LIKE, kErrSubscriptOutOfRange,
       CLAUSE_LIKE},
      // The name fails before the operator is looked at.
      {"name of 32767 dots", many_dots, Value(5), CLAUSE_LIKE, kErrOverflow, CLAUSE_LIKE},
      // The value fails after the operator was downgraded.
      {"null", u"F", Value::Null(), CLAUSE_LIKE, kErrInvalidUseOfNull, CLAUSE_EQUALS},
      {"null with starts-with", u"F", Value::Null(), CLAUSE_STARTWITH, kErrInvalidUseOfNull,
       CLAUSE_STARTWITH},
      {"array of numbers", u"F", Value::Array({1, 2}), CLAUSE_LIKE, kErrTypeMismatch,
       CLAUSE_EQUALS},
      {"collection of numbers", u"F", Value::NewCollection({1}), CLAUSE_EQUALS, kErrTypeMismatch,
       CLAUSE_EQUALS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrbelin b;
    b.AddSimpleWhereClause(u"A", Value(1));
    const auto& s = StateAccess::Of(b);
    const auto items_before = s.where_items;
    auto op = static_cast<CLAUSE_OPERATOR>(c.op);
    try {
      b.AddSimpleWhereClause(c.field, c.value, u"Tbl", &op, LOGIC_OR);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.error);
      EXPECT_EQ(ToUtf8(e.description()), ToUtf8(StandardDescription(c.error)));
    }
    EXPECT_EQ(op, c.op_after);
    EXPECT_TRUE(s.where_items == items_before);
  }
}

TEST(AddSimpleWhereClause, AFailedCallLeavesTheNextOneItsOwnLogic) {
  clsOrbelin b;
  b.AddTable(u"T");
  b.AddSimpleWhereClause(u"A", Value(1));
  EXPECT_THROW(b.AddSimpleWhereClause(u"N", Value::Null(), {}, CLAUSE_EQUALS, LOGIC_AND), Error);
  b.AddSimpleWhereClause(u"B", Value(2), {}, CLAUSE_EQUALS, LOGIC_OR);
  EXPECT_EQ(Show(b.SQL()), Show(u"SELECT * FROM T WHERE (A = 1) OR (B = 2)"));
}

TEST(AddSimpleWhereClause, HoldsAtMost32767Conditions) {
  clsOrbelin b;
  auto& s = StateAccess::Of(b);
  for (int k = 0; k < 32766; ++k) {
    s.where_items.push_back(u"X");
  }
  b.AddSimpleWhereClause(u"Last", Value(1));
  EXPECT_EQ(s.where_items.size(), 32767u);
  EXPECT_EQ(Show(s.where_items.back()), Show(u"Last = 1"));

  CLAUSE_OPERATOR op = CLAUSE_LIKE;
  try {
    b.AddSimpleWhereClause(u"One more", Value(1), {}, &op);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrOverflow);
  }
  EXPECT_EQ(op, CLAUSE_LIKE);  // the capacity is checked before the operator
  EXPECT_EQ(s.where_items.size(), 32767u);
}

}  // namespace
}  // namespace orbelin
