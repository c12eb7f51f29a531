// Settings, Reset, the Clear operations and the simple inputs.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "builder/builder_state.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/error.hpp"
#include "render/state.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using internal::BuilderState;
using internal::StateAccess;
using testing::ErrorOf;

const BuilderState& S(const clsOrbelin& b) { return StateAccess::Of(b); }

TEST(NewInstance, StartsInTheInitialState) {
  clsOrbelin b;
  EXPECT_EQ(b.StatementType(), TYPE_SELECT);
  EXPECT_EQ(b.SQLType(), SQL_TYPE_ANSI);
  EXPECT_TRUE(b.AutoBracket());
  EXPECT_TRUE(b.AutoLike());
  EXPECT_TRUE(b.AutoQuote());
  EXPECT_EQ(b.JoinType(), INNER_JOIN);
  EXPECT_EQ(b.ComplexFromClause(), u"");
  EXPECT_EQ(b.SQL(), u"");
  EXPECT_EQ(S(b), BuilderState());
}

// A builder with something in every list, a FROM source and settings off
// their initial values.
clsOrbelin Filled() {
  clsOrbelin b;
  b.SQLType(SQL_TYPE_ACCESS);
  b.AutoQuote(false);
  b.AddField(u"A");
  b.AddTable(u"T");
  b.AddComplexWhereClause(u"x = 1");
  b.AddOrderClause(u"A", Value(true));
  b.AddValue(Value(1));
  b.SQL();
  return b;
}

TEST(MovedFrom, IsANewInstance) {
  const std::function<void(clsOrbelin&, clsOrbelin&)> moves[] = {
      [](clsOrbelin& from, clsOrbelin&) { clsOrbelin to(std::move(from)); },
      [](clsOrbelin& from, clsOrbelin& to) { to = std::move(from); },
  };
  for (const auto& move : moves) {
    clsOrbelin from = Filled();
    clsOrbelin to;
    move(from, to);
    EXPECT_EQ(S(from), BuilderState());
    EXPECT_EQ(from.SQL(), u"");
    EXPECT_EQ(from.SQLType(), SQL_TYPE_ANSI);
    EXPECT_EQ(from.TableCount(), 0);
    // It is copied as a new instance, and works as one.
    clsOrbelin copy(from);
    EXPECT_EQ(S(copy), BuilderState());
    clsOrbelin assigned = Filled();
    assigned = from;
    EXPECT_EQ(S(assigned), BuilderState());
    from.AddTable(u"Orders");
    EXPECT_EQ(from.SQL(), u"SELECT * FROM Orders");
    EXPECT_EQ(S(copy), BuilderState());
  }
  // The instance moved to holds what the moved-from one held.
  clsOrbelin from = Filled();
  const BuilderState filled = S(from);
  clsOrbelin to(std::move(from));
  EXPECT_EQ(S(to), filled);
  clsOrbelin& self = to;
  to = std::move(self);
  EXPECT_EQ(S(to), filled);
}

TEST(Settings, StatementTypeAndDialectWrites) {
  const std::pair<std::int32_t, std::int32_t> statement_types[] = {
      {4, TYPE_SELECT}, {99, TYPE_SELECT}, {-1, -1}, {3, TYPE_DELETE}, {0, TYPE_SELECT}};
  for (auto [written, read] : statement_types) {
    clsOrbelin b;
    b.StatementType(TYPE_UPDATE);
    b.StatementType(static_cast<STATEMENT_TYPE>(written));
    EXPECT_EQ(b.StatementType(), read) << written;
  }
  clsOrbelin b;
  b.SQLType(SQL_TYPE_ACCESS);
  for (std::int32_t ignored : {2, -1, 1000}) {
    b.SQLType(static_cast<SQL_TYPE>(ignored));
    EXPECT_EQ(b.SQLType(), SQL_TYPE_ACCESS) << ignored;
  }
  b.SQLType(SQL_TYPE_ANSI);
  EXPECT_EQ(b.SQLType(), SQL_TYPE_ANSI);
}

TEST(Reset, EmptiesListsAndKeepsSettings) {
  clsOrbelin b;
  b.SQLType(SQL_TYPE_ACCESS);
  b.AutoQuote(false);
  b.StatementType(TYPE_DELETE);
  b.AddField(u"A");
  b.AddTable(u"T");
  b.AddComplexWhereClause(u"x = 1");
  b.AddOrderClause(u"A");
  b.AddValue(Value(1));
  b.SQL();
  b.Reset();
  BuilderState expected;
  expected.sql_type = SQL_TYPE_ACCESS;
  expected.auto_quote = false;
  EXPECT_EQ(S(b), expected);
}

TEST(ClearOperations, EachRestoresOnlyItsMembers) {
  struct Case {
    const char* name;
    void (clsOrbelin::*clear)();
    void (*expect)(BuilderState&);
  } const cases[] = {
      {"ClearFromClause", &clsOrbelin::ClearFromClause, [](BuilderState& s) { s.from.Clear(); }},
      {"ClearWhereClause", &clsOrbelin::ClearWhereClause,
       [](BuilderState& s) { s.where_items.clear(); }},
      {"ClearOrderClause", &clsOrbelin::ClearOrderClause,
       [](BuilderState& s) { s.order_items.clear(); }},
      {"ClearFields", &clsOrbelin::ClearFields, [](BuilderState& s) { s.field_items.clear(); }},
      {"ClearValues", &clsOrbelin::ClearValues, [](BuilderState& s) { s.value_items.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrbelin b = Filled();
    BuilderState expected = S(b);
    c.expect(expected);
    (b.*c.clear)();
    EXPECT_EQ(S(b), expected);
  }
}

TEST(AddField, RecordsFormattedColumnText) {
  clsOrbelin b;
  b.AddField(u"Order Date", u"Sales Data");
  b.AddField(u"ID", u" ");
  b.AddField(u"ID");
  b.AddField(u"ID");  // duplicates are kept
  b.AutoBracket(false);
  b.AddField(u"Order Date", u"Sales Data");
  const auto& f = S(b).field_items;
  ASSERT_EQ(f.size(), 5u);
  EXPECT_EQ(f[0], u"[Sales Data].[Order Date]");
  EXPECT_EQ(f[1], u".ID");
  EXPECT_EQ(f[3], u"ID");
  EXPECT_EQ(f[4], u"Sales Data.Order Date");
}

TEST(AddTable, ListsEachNameOnceAndBecomesTheFromSource) {
  clsOrbelin b;
  b.AddTable(u"Orders");
  b.AddTable(u"orders");
  b.AddTable(u"Customers");
  ASSERT_NE(S(b).from.tables(), nullptr);
  EXPECT_EQ(S(b).from.tables()->size(), 2u);
  EXPECT_EQ((*S(b).from.tables())[0], u"Orders");
  b.ComplexFromClause(u"Customers c");
  b.AddTable(u"Customers");
  EXPECT_EQ(b.ComplexFromClause(), u"");
  b.SetupJoin(u"A", u"ID", u"B", u"AID", CLAUSE_EQUALS, LEFT_JOIN);
  b.AddTable(u"Orders");
  EXPECT_EQ(S(b).from.join(), nullptr);
  EXPECT_EQ(b.JoinType(), INNER_JOIN);
  EXPECT_EQ(b.SQL(), u"SELECT * FROM Orders");
}

TEST(AddTable, The32768thTableFailsAndChangesNothing) {
  clsOrbelin b;
  for (int i = 0; i < 32767; ++i) {
    std::string n = "T" + std::to_string(i);
    b.AddTable(std::u16string(n.begin(), n.end()));
  }
  b.AddTable(u"t0");  // already listed: no new entry, no error
  EXPECT_EQ(b.TableCount(), 32767);
  const BuilderState before = S(b);
  EXPECT_EQ(ErrorOf([&] { b.AddTable(u"New"); }), kErrOverflow);
  EXPECT_EQ(S(b), before);
}

TEST(AddOrderClause, PairsFlagsWithColumns) {
  clsOrbelin b;
  b.AddTable(u"T");
  b.AddOrderClause(u"Total", Value(true));
  b.AddOrderClause(u"Name");
  EXPECT_EQ(b.SQL(), u"SELECT * FROM T ORDER BY Total DESC, Name");
}

TEST(AddOrderClause, FailuresRecordNothing) {
  struct Case {
    const char* label;
    Value order_desc;
    std::int32_t error;
  } const cases[] = {
      {"text", Value(u"abc"), kErrTypeMismatch},
      {"null", Value::Null(), kErrInvalidUseOfNull},
      {"array", Value::Array({}), kErrTypeMismatch},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    clsOrbelin b;
    b.AddTable(u"T");
    EXPECT_EQ(ErrorOf([&] { b.AddOrderClause(u"X", c.order_desc); }), c.error);
    b.AddOrderClause(u"Name", Value(true));
    EXPECT_EQ(b.SQL(), u"SELECT * FROM T ORDER BY Name DESC");
  }
  clsOrbelin b;
  EXPECT_EQ(ErrorOf([&] { b.AddOrderClause(std::u16string(32767, u'.')); }), kErrOverflow);
  EXPECT_TRUE(S(b).order_items.empty());
}

TEST(AddComplexWhereClause, StoresClauseAndLogicUnchanged) {
  clsOrbelin b;
  b.AddComplexWhereClause(u" A = 1 OR b = 2 ", static_cast<WHERE_CLAUSE_LOGIC>(7));
  EXPECT_EQ(S(b).where_items[0], u" A = 1 OR b = 2 ");
  EXPECT_EQ(S(b).where_items.info(0).logic, 7);
}

TEST(Capacity, ConditionsAndSortColumnsStopAt32767) {
  clsOrbelin b;
  for (int i = 0; i < 32767; ++i) {
    b.AddComplexWhereClause(u"c");
    b.AddOrderClause(u"o");
  }
  const BuilderState before = S(b);
  EXPECT_EQ(ErrorOf([&] { b.AddComplexWhereClause(u"c"); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([&] { b.AddOrderClause(u"o"); }), kErrOverflow);
  EXPECT_EQ(S(b), before);
}

}  // namespace
}  // namespace orbelin
