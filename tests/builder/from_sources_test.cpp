// Joins, written FROM clauses, the join type and the table count.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "builder/builder_state.hpp"
#include "builder/from_sources.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "render/engine_profile.hpp"
#include "render/state.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using internal::BuilderState;
using internal::StateAccess;

using testing::ErrorOf;
using testing::Show;

std::vector<std::string> ShowAll(const std::vector<std::u16string_view>& texts) {
  std::vector<std::string> out;
  for (std::u16string_view t : texts) out.push_back(Show(t));
  return out;
}

// A name that FormatName refuses: 32767 dots.
const std::u16string& OverflowingName() {
  static const std::u16string name(32767, u'.');
  return name;
}

using internal::ClauseSource;
using internal::JoinSource;

// ---- TableCount -------------------------------------------------------------

struct ClauseCountCase {
  const char16_t* clause;
  std::int32_t count;  // 0 when the count fails
  std::int32_t error;
  std::vector<std::u16string_view> names;
};

const ClauseCountCase kClauseCounts[] = {
    {u"Orders", 1, 0, {u"Orders"}},
    {u"Orders INNER JOIN Customers ON Orders.CustomerID = Customers.ID",
     2,
     0,
     {u"Orders", u"Customers"}},
    {u"Orders o INNER JOIN Customers c ON o.CustomerID = c.ID LEFT JOIN orders o2 ON "
     u"o2.ParentID = o.ID",
     2,
     0,
     {u"Orders", u"Customers", u"orders"}},
    {u"Orders  INNER JOIN   Customers ON Orders.ID = Customers.ID",
     2,
     0,
     {u"Orders", u"Customers"}},
    {u"Orders, Customers", 1, 0, {u"Orders,"}},
    {u"[Order Details] d INNER JOIN [Order Lines] l ON d.ID = l.ID", 1, 0, {u"[Order", u"[Order"}},
    {u"(Orders INNER JOIN Lines ON Orders.ID = Lines.OrderID) INNER JOIN Products ON "
     u"Lines.ProductID = Products.ID",
     3,
     0,
     {u"(Orders", u"Lines", u"Products"}},
    {u"Orders o join Customers c ON o.ID = c.ID", 2, 0, {u"Orders", u"Customers"}},
    // JOIN cuts only as a word of its own.
    {u"Orders INNER JOIN Customers ON Orders.JoinDate = Customers.Since",
     2,
     0,
     {u"Orders", u"Customers"}},
    {u"Orders INNER JOIN Joiners ON Orders.ID = Joiners.OrderID", 2, 0, {u"Orders", u"Joiners"}},
    {u"OrdersJOIN Customers", 1, 0, {u"OrdersJOIN"}},
    {u"Orders JOIN_X JOINé Customers", 1, 0, {u"Orders"}},
    {u"Orders JOIN(Lines) ON 1 = 1", 2, 0, {u"Orders", u"(Lines)"}},
    {u"JOIN Orders", 2, 0, {u"JOIN", u"Orders"}},
    // Nothing but blanks after a JOIN.
    {u"Orders INNER JOIN", 0, kErrSubscriptOutOfRange, {}},
    {u"Orders INNER JOIN   ", 0, kErrSubscriptOutOfRange, {}},
    {u"Orders INNER JOIN JOIN Customers", 0, kErrSubscriptOutOfRange, {}},
    {u"Orders JOIN  join Lines JOIN Products", 0, kErrSubscriptOutOfRange, {}},
};

TEST(TableCount, CountsTheFirstWordOfEachTableInAWrittenClause) {
  for (const auto& c : kClauseCounts) {
    SCOPED_TRACE(Show(c.clause));
    clsOrbelin b;
    b.ComplexFromClause(c.clause);
    const BuilderState before = StateAccess::Of(b);
    std::int32_t count = 0;
    EXPECT_EQ(ErrorOf([&] { count = b.TableCount(); }), c.error);
    EXPECT_EQ(count, c.count);
    EXPECT_EQ(StateAccess::Of(b), before) << "TableCount changed the state";
    if (c.error == 0) {
      EXPECT_EQ(ShowAll(internal::ClauseTableNames(b.ComplexFromClause())), ShowAll(c.names));
    }
  }
}

struct SourceCountCase {
  const char* what;
  std::function<void(clsOrbelin&)> setup;
  std::int32_t count;
};

const SourceCountCase kSourceCounts[] = {
    {"new instance", [](clsOrbelin&) {}, 0},
    {"three tables, one repeated",
     [](clsOrbelin& b) {
       b.AddTable(u"Orders");
       b.AddTable(u"Customers");
       b.AddTable(u"orders");
     },
     2},
    {"join of two tables",
     [](clsOrbelin& b) { b.SetupJoin(u"Orders", u"CustomerID", u"Customers", u"ID"); }, 2},
    {"join of a table with itself",
     [](clsOrbelin& b) { b.SetupJoin(u"Orders", u"ID", u"orders", u"ParentID"); }, 1},
    {"table list replaced by a join",
     [](clsOrbelin& b) {
       b.AddTable(u"Lines");
       b.AddTable(u"Products");
       b.AddTable(u"Stock");
       b.SetupJoin(u"Orders", u"CustomerID", u"Customers", u"ID");
     },
     2},
    // A blank name is no table.
    {"join with a blank second table",
     [](clsOrbelin& b) { b.SetupJoin(u"Orders", u"ID", u"  ", u"ID"); }, 1},
    {"join with a blank first table",
     [](clsOrbelin& b) { b.SetupJoin(u"", u"ID", u"Orders", u"ID"); }, 1},
    {"join of two blank tables", [](clsOrbelin& b) { b.SetupJoin(u"", u"", u"", u""); }, 1},
    // A name holding the old separator is one name.
    {"join with @* in a name", [](clsOrbelin& b) { b.SetupJoin(u"A@*B", u"ID", u"a@*b", u"ID"); },
     1},
    {"join with @* in one name", [](clsOrbelin& b) { b.SetupJoin(u"A@*B", u"ID", u"A", u"ID"); },
     2},
    {"written clause after a join",
     [](clsOrbelin& b) {
       b.SetupJoin(u"Orders", u"CustomerID", u"Customers", u"ID");
       b.ComplexFromClause(u"Products");
     },
     1},
    {"cleared",
     [](clsOrbelin& b) {
       b.SetupJoin(u"Orders", u"CustomerID", u"Customers", u"ID");
       b.ClearFromClause();
     },
     0},
};

TEST(TableCount, CountsTheDistinctTablesOfTheListOrTheJoin) {
  for (const auto& c : kSourceCounts) {
    SCOPED_TRACE(c.what);
    clsOrbelin b;
    c.setup(b);
    EXPECT_EQ(b.TableCount(), c.count);
  }
}

TEST(DistinctItems, KeepsTheFirstOfEachTextAndSkipsBlanks) {
  struct Case {
    std::vector<std::u16string_view> items, distinct;
  };
  const Case cases[] = {
      {{u"A", u"a", u"B"}, {u"A", u"B"}},
      {{u"X"}, {u"X"}},
      {{u"b", u"A", u"B", u"a", u"c"}, {u"b", u"A", u"c"}},
      {{u"Émile", u"ÉMILE", u"émile"}, {u"Émile"}},
      {{u"X", u""}, {u"X"}},
      {{u"", u"X", u"", u"x"}, {u"X"}},
      {{u"", u""}, {u""}},
      {{}, {u""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShowAll(internal::DistinctItems(c.items, internal::kAnsiDialectProfile)),
              ShowAll(c.distinct));
  }
}

// PostgreSQL keeps the letter case of a quoted name and folds the ASCII
// letters of an unquoted one: "Orders" and "orders" are two tables, Orders
// and ORDERS one; other engines compare in any letter case.
TEST(DistinctItems, QuotedNamesKeepTheirCaseOnPostgreSql) {
  struct Case {
    std::vector<std::u16string_view> items, postgresql, others;
  };
  const Case cases[] = {
      {{u"\"Orders\"", u"\"orders\""}, {u"\"Orders\"", u"\"orders\""}, {u"\"Orders\""}},
      {{u"\"Orders\"", u"\"Orders\""}, {u"\"Orders\""}, {u"\"Orders\""}},
      {{u"Orders", u"ORDERS"}, {u"Orders"}, {u"Orders"}},
      {{u"s.\"T\"", u"S.\"T\"", u"s.\"t\""}, {u"s.\"T\"", u"s.\"t\""}, {u"s.\"T\""}},
      {{u"Gr\u00FC\u00DFe", u"GR\u00DC\u00DFE"},
       {u"Gr\u00FC\u00DFe", u"GR\u00DC\u00DFE"},
       {u"Gr\u00FC\u00DFe"}},
  };
  const internal::EngineProfile& pg = internal::ProfileOf(internal::Engine::kPostgreSql);
  const internal::EngineProfile& lite = internal::ProfileOf(internal::Engine::kSqlite);
  for (const auto& c : cases) {
    EXPECT_EQ(ShowAll(internal::DistinctItems(c.items, pg)), ShowAll(c.postgresql));
    EXPECT_EQ(ShowAll(internal::DistinctItems(c.items, lite)), ShowAll(c.others));
  }
  // AddTable, TableCount and TableNames follow the same rule.
  clsOrbelinEx b;
  b.Engine(ENGINE_POSTGRESQL);
  b.AddTable(u"\"Orders\"");
  b.AddTable(u"\"orders\"");
  b.AddTable(u"\"Orders\"");
  EXPECT_EQ(b.TableCount(), 2);
  EXPECT_EQ(b.TableNames(), Value::Array({Value(u"\"Orders\""), Value(u"\"orders\"")}));
  EXPECT_EQ(b.SQL(), u"SELECT * FROM \"Orders\", \"orders\"");
  b.ComplexFromClause(u"\"Orders\" o JOIN \"orders\" p ON o.id = p.id JOIN \"Orders\" q ON 1=1");
  EXPECT_EQ(b.TableCount(), 2);
}

// A written clause of join_count JOINs, each before a table of its own.
std::u16string ClauseOfJoins(int join_count, bool trailing_blank = false) {
  std::u16string clause = u"T0";
  for (int i = 1; i <= join_count; ++i) {
    clause += u" JOIN T";
    clause += FromUtf8(std::to_string(i));
  }
  if (trailing_blank) clause += u" JOIN";
  return clause;
}

// How long counting takes is measured by the tablecount benchmark.
TEST(TableCount, CountsLongClauses) {
  clsOrbelin b;
  b.ComplexFromClause(ClauseOfJoins(30000));
  EXPECT_EQ(b.TableCount(), 30001);

  b.ComplexFromClause(ClauseOfJoins(32766));
  EXPECT_EQ(b.TableCount(), 32767);
}

TEST(TableCount, FailsWithOverflowAt32767Joins) {
  const std::u16string clauses[] = {
      ClauseOfJoins(32767),
      ClauseOfJoins(40000),
      // The count overflows before any piece is looked at.
      ClauseOfJoins(32766, /*trailing_blank=*/true),
  };
  for (const auto& clause : clauses) {
    clsOrbelin b;
    b.ComplexFromClause(clause);
    const BuilderState before = StateAccess::Of(b);
    EXPECT_EQ(ErrorOf([&] { b.TableCount(); }), kErrOverflow);
    EXPECT_EQ(StateAccess::Of(b), before);
  }
  clsOrbelin b;
  b.ComplexFromClause(ClauseOfJoins(100, /*trailing_blank=*/true));
  EXPECT_EQ(ErrorOf([&] { b.TableCount(); }), kErrSubscriptOutOfRange);
}

// ---- ComplexFromClause ------------------------------------------------------

TEST(ComplexFromClause, StoresTheClauseTrimmedAndWithoutALeadingFrom) {
  struct Case {
    const char16_t *written, *stored;
  };
  const Case cases[] = {
      {u"  from Orders o  ", u"Orders o"},
      {u"FROM Orders o INNER JOIN (SELECT OrderID FROM Lines) l ON o.ID = l.OrderID",
       u"Orders o INNER JOIN (SELECT OrderID FROM Lines) l ON o.ID = l.OrderID"},
      {u"FrOm    Orders", u"Orders"},
      {u"FROM(SELECT 1) t", u"(SELECT 1) t"},
      {u"from from Orders", u"from Orders"},
      {u"Orders o", u"Orders o"},
      {u"FROM", u""},
      {u"  from  ", u""},
      {u"   ", u""},
      {u"", u""},
      // FROM is removed only as a word of its own.
      {u"Fromage f", u"Fromage f"},
      {u"FROM_Archive", u"FROM_Archive"},
      {u"FROM2", u"FROM2"},
      {u"Fromé", u"Fromé"},
      {u"FRO", u"FRO"},
      {u"Orders FROM", u"Orders FROM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.written));
    clsOrbelin b;
    b.ComplexFromClause(c.written);
    EXPECT_EQ(Show(b.ComplexFromClause()), Show(c.stored));
  }
}

TEST(ComplexFromClause, ReplacesTheOtherSourcesAndNothingElse) {
  clsOrbelin b;
  b.SQLType(SQL_TYPE_ACCESS);
  b.AutoQuote(false);
  b.StatementType(TYPE_DELETE);
  b.AddField(u"Name");
  StateAccess::Of(b).value_items.push_back(Value(u"'Smith'"));
  b.AddComplexWhereClause(u"ID = 5", LOGIC_OR);
  b.AddOrderClause(u"Name", Value(true));
  b.SetupJoin(u"Orders", u"CustomerID", u"Customers", u"ID", CLAUSE_DOESNOTEQUAL, RIGHT_JOIN);

  BuilderState expected = StateAccess::Of(b);
  expected.from.Replace(ClauseSource{u"Orders o"});
  b.ComplexFromClause(u"FROM Orders o");
  EXPECT_EQ(StateAccess::Of(b), expected);
  EXPECT_EQ(b.JoinType(), INNER_JOIN);

  // A clause of nothing leaves the state of ClearFromClause.
  clsOrbelin cleared = b;
  cleared.ClearFromClause();
  b.ComplexFromClause(u" from ");
  EXPECT_EQ(StateAccess::Of(b), StateAccess::Of(cleared));
}

// ---- SetupJoin --------------------------------------------------------------

TEST(SetupJoin, StoresTheFourNamesFormatted) {
  struct Case {
    bool auto_bracket;
    const char16_t *table1, *field1, *table2, *field2;
    const char16_t *stored_table1, *stored_field1, *stored_table2, *stored_field2;
  };
  const Case cases[] = {
      {true, u"Order Details", u"OrderID", u"Orders", u"ID", u"[Order Details]", u"OrderID",
       u"Orders", u"ID"},
      {false, u"Order Details", u"OrderID", u"Orders", u"ID", u"Order Details", u"OrderID",
       u"Orders", u"ID"},
      {true, u"  Orders ", u" o.Order Date", u"dbo.Lines", u"Line No", u"Orders",
       u"[ o].[Order Date]", u"dbo.Lines", u"[Line No]"},
      {true, u"A@*B", u"x@*y", u"  ", u"", u"A@*B", u"x@*y", u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.table1));
    clsOrbelin b;
    b.AutoBracket(c.auto_bracket);
    b.SetupJoin(c.table1, c.field1, c.table2, c.field2);
    const JoinSource* join = StateAccess::Of(b).from.join();
    ASSERT_NE(join, nullptr);
    EXPECT_EQ(Show(join->table1), Show(c.stored_table1));
    EXPECT_EQ(Show(join->field1), Show(c.stored_field1));
    EXPECT_EQ(Show(join->table2), Show(c.stored_table2));
    EXPECT_EQ(Show(join->field2), Show(c.stored_field2));
  }
}

TEST(SetupJoin, StoresTheOperatorWhateverItsNumber) {
  clsOrbelin b;
  for (const std::int32_t op : {42, -7, std::int32_t{CLAUSE_EQUALS}}) {
    if (op == CLAUSE_EQUALS) {
      b.SetupJoin(u"Orders", u"CustomerID", u"Customers", u"ID");
    } else {
      b.SetupJoin(u"Orders", u"CustomerID", u"Customers", u"ID", static_cast<CLAUSE_OPERATOR>(op));
    }
    ASSERT_NE(StateAccess::Of(b).from.join(), nullptr);
    EXPECT_EQ(StateAccess::Of(b).from.join()->op, op);
  }
}

TEST(SetupJoin, ReplacesTheOtherSourcesAndNothingElse) {
  clsOrbelin b;
  b.StatementType(TYPE_UPDATE);
  b.AutoLike(false);
  b.AddField(u"Name");
  StateAccess::Of(b).value_items.push_back(Value(u"'Smith'"));
  b.AddComplexWhereClause(u"ID = 5");
  b.AddOrderClause(u"Name", Value(true));
  b.AddTable(u"Products");
  b.AddTable(u"Stock");
  b.JoinType(RIGHT_JOIN);

  BuilderState expected = StateAccess::Of(b);
  expected.from.Replace(JoinSource{.table1 = u"Orders",
                                   .field1 = u"CustomerID",
                                   .table2 = u"Customers",
                                   .field2 = u"ID",
                                   .op = CLAUSE_LESSTHAN});
  b.SetupJoin(u"Orders", u"CustomerID", u"Customers", u"ID", CLAUSE_LESSTHAN);
  EXPECT_EQ(StateAccess::Of(b), expected);
  EXPECT_EQ(b.JoinType(), RIGHT_JOIN);
}

TEST(SetupJoin, ChangesNothingWhenANameFails) {
  const std::u16string& bad = OverflowingName();
  const std::function<void(clsOrbelin&)> calls[] = {
      [&](clsOrbelin& b) {
        b.SetupJoin(bad, u"ID", u"Customers", u"ID", CLAUSE_DOESNOTEQUAL, LEFT_JOIN);
      },
      [&](clsOrbelin& b) {
        b.SetupJoin(u"Orders", bad, u"Customers", u"ID", CLAUSE_DOESNOTEQUAL, LEFT_JOIN);
      },
      [&](clsOrbelin& b) {
        b.SetupJoin(u"Orders", u"ID", bad, u"ID", CLAUSE_DOESNOTEQUAL, LEFT_JOIN);
      },
      [&](clsOrbelin& b) {
        b.SetupJoin(u"Orders", u"ID", u"Customers", bad, CLAUSE_DOESNOTEQUAL, LEFT_JOIN);
      },
  };
  const std::function<void(clsOrbelin&)> sources[] = {
      [](clsOrbelin& b) { b.AddTable(u"Products"); },
      [](clsOrbelin& b) { b.ComplexFromClause(u"Products p"); },
      [](clsOrbelin& b) {
        b.SetupJoin(u"Lines", u"ProductID", u"Products", u"ID", CLAUSE_GREATERTHAN, RIGHT_JOIN);
      },
  };
  for (const auto& source : sources) {
    for (int arg = 0; arg < 4; ++arg) {
      SCOPED_TRACE("failing name at argument " + std::to_string(arg + 1));
      clsOrbelin b;
      source(b);
      const BuilderState before = StateAccess::Of(b);
      EXPECT_EQ(ErrorOf([&] { calls[arg](b); }), kErrOverflow);
      EXPECT_EQ(StateAccess::Of(b), before);
    }
  }
}

// ---- JoinType ---------------------------------------------------------------

TEST(JoinType, SetupJoinTakesOnlyTheTypesOfItsDialect) {
  struct Case {
    std::int32_t dialect, before, argument, after;
  };
  // clang-format off
  const Case cases[] = {
      // dialect        before      argument    after
      {SQL_TYPE_ANSI,   INNER_JOIN, LEFT_JOIN,  LEFT_JOIN},
      {SQL_TYPE_ACCESS, INNER_JOIN, LEFT_JOIN,  LEFT_JOIN},
      {SQL_TYPE_ANSI,   LEFT_JOIN,  INNER_JOIN, INNER_JOIN},
      {SQL_TYPE_ACCESS, INNER_JOIN, RIGHT_JOIN, RIGHT_JOIN},
      {SQL_TYPE_ANSI,   INNER_JOIN, FULL_JOIN,  FULL_JOIN},
      {SQL_TYPE_ACCESS, LEFT_JOIN,  FULL_JOIN,  LEFT_JOIN},
      {SQL_TYPE_ACCESS, FULL_JOIN,  RIGHT_JOIN, RIGHT_JOIN},
      {SQL_TYPE_ANSI,   RIGHT_JOIN, 0,          RIGHT_JOIN},
      {SQL_TYPE_ACCESS, FULL_JOIN,  0,          FULL_JOIN},
      {SQL_TYPE_ANSI,   LEFT_JOIN,  5,          LEFT_JOIN},
      {SQL_TYPE_ACCESS, RIGHT_JOIN, -1,         RIGHT_JOIN},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE("dialect " + std::to_string(c.dialect) + ", argument " +
                 std::to_string(c.argument));
    clsOrbelin b;
    b.SQLType(static_cast<SQL_TYPE>(c.dialect));
    b.JoinType(static_cast<JOIN_TYPE>(c.before));
    b.SetupJoin(u"Orders", u"CustomerID", u"Customers", u"ID", CLAUSE_EQUALS,
                static_cast<JOIN_TYPE>(c.argument));
    EXPECT_EQ(b.JoinType(), c.after);
  }
}

TEST(JoinType, PropertyTakesTheFourTypesInBothDialects) {
  struct Case {
    std::int32_t written, read;
  };
  const Case cases[] = {
      {INNER_JOIN, INNER_JOIN}, {LEFT_JOIN, LEFT_JOIN}, {RIGHT_JOIN, RIGHT_JOIN},
      {FULL_JOIN, FULL_JOIN},   {0, LEFT_JOIN},         {5, LEFT_JOIN},
      {-1, LEFT_JOIN},          {INT32_MIN, LEFT_JOIN},
  };
  for (std::int32_t dialect : {SQL_TYPE_ACCESS, SQL_TYPE_ANSI}) {
    for (const auto& c : cases) {
      SCOPED_TRACE("dialect " + std::to_string(dialect) + ", written " + std::to_string(c.written));
      clsOrbelin b;
      b.SQLType(static_cast<SQL_TYPE>(dialect));
      EXPECT_EQ(b.JoinType(), INNER_JOIN);
      b.JoinType(LEFT_JOIN);
      b.JoinType(static_cast<JOIN_TYPE>(c.written));
      EXPECT_EQ(b.JoinType(), c.read);
    }
  }
}

TEST(JoinType, ReturnsToInnerWhenTheJoinIsReplaced) {
  const std::function<void(clsOrbelin&)> replacements[] = {
      [](clsOrbelin& b) { b.AddTable(u"Orders"); },
      [](clsOrbelin& b) { b.ComplexFromClause(u"Orders"); },
      [](clsOrbelin& b) { b.ComplexFromClause(u""); },
      [](clsOrbelin& b) { b.ClearFromClause(); },
      [](clsOrbelin& b) { b.Reset(); },
  };
  for (const auto& replace : replacements) {
    clsOrbelin b;
    b.SetupJoin(u"Orders", u"CustomerID", u"Customers", u"ID", CLAUSE_EQUALS, RIGHT_JOIN);
    replace(b);
    EXPECT_EQ(b.JoinType(), INNER_JOIN);
  }
}

// ---- The three sources exclude each other -----------------------------------

enum class Source { kNone, kTables, kJoin, kClause };

struct SourceCall {
  const char* name;
  std::function<void(clsOrbelin&)> call;
  Source leaves;       // the source set after the call
  bool fails = false;  // the call throws Error 6 and changes nothing
};

TEST(FromSources, AtMostOneIsSetAfterAnySequenceOfCalls) {
  const SourceCall calls[] = {
      {"AddTable Orders", [](clsOrbelin& b) { b.AddTable(u"Orders"); }, Source::kTables},
      {"AddTable Customers", [](clsOrbelin& b) { b.AddTable(u"Customers"); }, Source::kTables},
      {"SetupJoin",
       [](clsOrbelin& b) {
         b.SetupJoin(u"Orders", u"ID", u"Lines", u"OrderID", CLAUSE_LESSTHAN, LEFT_JOIN);
       },
       Source::kJoin},
      {"ComplexFromClause Orders o", [](clsOrbelin& b) { b.ComplexFromClause(u"FROM Orders o"); },
       Source::kClause},
      {"ComplexFromClause FROM", [](clsOrbelin& b) { b.ComplexFromClause(u" from "); },
       Source::kNone},
      {"ClearFromClause", [](clsOrbelin& b) { b.ClearFromClause(); }, Source::kNone},
      {"failing SetupJoin",
       [](clsOrbelin& b) { b.SetupJoin(OverflowingName(), u"ID", u"Lines", u"OrderID"); },
       Source::kNone, /*fails=*/true},
  };
  constexpr int kCallCount = sizeof(calls) / sizeof(calls[0]);
  constexpr int kLength = 4;
  int sequence_count = 1;
  for (int i = 0; i < kLength; ++i) sequence_count *= kCallCount;

  for (int sequence = 0; sequence < sequence_count; ++sequence) {
    clsOrbelin b;
    Source source = Source::kNone;
    std::vector<std::string> tables;  // the tables listed since the list was last emptied
    std::string trace;
    for (int step = 0, rest = sequence; step < kLength; ++step, rest /= kCallCount) {
      const SourceCall& c = calls[rest % kCallCount];
      trace += std::string(step ? ", " : "") + c.name;
      SCOPED_TRACE(trace);
      const BuilderState before = StateAccess::Of(b);
      if (c.fails) {
        EXPECT_EQ(ErrorOf([&] { c.call(b); }), kErrOverflow);
        EXPECT_EQ(StateAccess::Of(b), before);
      } else {
        c.call(b);
        source = c.leaves;
        if (source != Source::kTables) {
          tables.clear();
        } else if (std::find(tables.begin(), tables.end(), c.name) == tables.end()) {
          tables.push_back(c.name);
        }
      }

      const internal::FromSource& from = StateAccess::Of(b).from;
      EXPECT_EQ(from.tables() != nullptr, source == Source::kTables);
      EXPECT_EQ(from.join() != nullptr, source == Source::kJoin);
      EXPECT_EQ(!from.clause().empty(), source == Source::kClause);
      EXPECT_EQ(from.empty(), source == Source::kNone);
      if (source != Source::kJoin) EXPECT_EQ(b.JoinType(), INNER_JOIN);
      const std::size_t expected_count = source == Source::kNone     ? 0
                                         : source == Source::kJoin   ? 2
                                         : source == Source::kClause ? 1
                                                                     : tables.size();
      EXPECT_EQ(b.TableCount(), static_cast<std::int32_t>(expected_count));
    }
  }
}

// ---- Rendering of a join ------------------------------------------------------

TEST(SetupJoin, RendersInBothDialectsWithEachJoinType) {
  struct Case {
    std::int32_t dialect;
    std::int32_t written;   // JoinType written before SetupJoin, 0 for none
    std::int32_t argument;  // JoinType passed to SetupJoin
    const char16_t* sql;
  };
  const Case cases[] = {
      {SQL_TYPE_ACCESS, 0, INNER_JOIN,
       u"SELECT * FROM Customers INNER JOIN Orders ON Customers.ID = Orders.CustomerID"},
      {SQL_TYPE_ANSI, 0, INNER_JOIN,
       u"SELECT * FROM Customers JOIN Orders ON Customers.ID = Orders.CustomerID"},
      {SQL_TYPE_ANSI, 0, 0,
       u"SELECT * FROM Customers JOIN Orders ON Customers.ID = Orders.CustomerID"},
      {SQL_TYPE_ACCESS, 0, LEFT_JOIN,
       u"SELECT * FROM Customers  LEFT JOIN Orders ON Customers.ID = Orders.CustomerID"},
      {SQL_TYPE_ANSI, 0, LEFT_JOIN,
       u"SELECT * FROM Customers  LEFT JOIN Orders ON Customers.ID = Orders.CustomerID"},
      {SQL_TYPE_ACCESS, 0, RIGHT_JOIN,
       u"SELECT * FROM Customers  RIGHT JOIN Orders ON Customers.ID = Orders.CustomerID"},
      {SQL_TYPE_ANSI, 0, RIGHT_JOIN,
       u"SELECT * FROM Customers  RIGHT JOIN Orders ON Customers.ID = Orders.CustomerID"},
      {SQL_TYPE_ANSI, 0, FULL_JOIN,
       u"SELECT * FROM Customers  FULL JOIN Orders ON Customers.ID = Orders.CustomerID"},
      // SetupJoin refuses a full join in the Access dialect; the property takes it,
      // and it is then written as an inner join.
      {SQL_TYPE_ACCESS, 0, FULL_JOIN,
       u"SELECT * FROM Customers INNER JOIN Orders ON Customers.ID = Orders.CustomerID"},
      {SQL_TYPE_ACCESS, FULL_JOIN, 0,
       u"SELECT * FROM Customers  INNER JOIN Orders ON Customers.ID = Orders.CustomerID"},
      {SQL_TYPE_ANSI, RIGHT_JOIN, 0,
       u"SELECT * FROM Customers  RIGHT JOIN Orders ON Customers.ID = Orders.CustomerID"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.sql));
    clsOrbelin b;
    b.SQLType(static_cast<SQL_TYPE>(c.dialect));
    if (c.written != 0) b.JoinType(static_cast<JOIN_TYPE>(c.written));
    b.SetupJoin(u"Customers", u"ID", u"Orders", u"CustomerID", CLAUSE_EQUALS,
                static_cast<JOIN_TYPE>(c.argument));
    EXPECT_EQ(Show(b.SQL()), Show(c.sql));
  }
}

TEST(SetupJoin, RendersQualifiedColumnsAndOtherOperators) {
  struct Case {
    const char16_t *table1, *field1, *table2, *field2;
    std::int32_t op;
    const char16_t* sql;
  };
  const Case cases[] = {
      {u"Customers", u"c.ID", u"Orders", u"CustomerID", CLAUSE_DOESNOTEQUAL,
       u"SELECT * FROM Customers INNER JOIN Orders ON c.ID <> Orders.CustomerID"},
      {u"Order Details", u"Order ID", u"Orders", u"o.[Order ID]", CLAUSE_GREATERTHANOREQUAL,
       u"SELECT * FROM [Order Details] INNER JOIN Orders ON [Order Details].[Order ID] >= "
       u"o.[Order ID]"},
      {u"Customers", u"ID", u"Orders", u"CustomerID", 42,
       u"SELECT * FROM Customers INNER JOIN Orders ON Customers.ID = Orders.CustomerID"},
      // A name holding "@*" renders as the one name it is.
      {u"A@*B", u"x@*y", u"C", u"z", CLAUSE_EQUALS,
       u"SELECT * FROM A@*B INNER JOIN C ON A@*B.x@*y = C.z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Show(c.sql));
    clsOrbelin b;
    b.SQLType(SQL_TYPE_ACCESS);
    b.SetupJoin(c.table1, c.field1, c.table2, c.field2, static_cast<CLAUSE_OPERATOR>(c.op),
                INNER_JOIN);
    EXPECT_EQ(Show(b.SQL()), Show(c.sql));
  }
}

}  // namespace
}  // namespace orbelin
