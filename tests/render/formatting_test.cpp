// Names, column texts, quoting, operator words, wildcards and date literals.
#include "render/formatting.hpp"

#include "render/engine_profile.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "orbelin/enums.hpp"
#include "test_util.hpp"

namespace orbelin::internal {
namespace {

using testing::ErrorOf;
using testing::Show;

struct NameCase {
  const char16_t* name;
  const char16_t* bracketed;  // AutoBracket true
  const char16_t* plain;      // AutoBracket false
};

const NameCase kNames[] = {
    {u"CustomerID", u"CustomerID", u"CustomerID"},
    {u"  Order Date  ", u"[Order Date]", u"Order Date"},
    {u"[Order Date]", u"[Order Date]", u"[Order Date]"},
    {u"  [Order Date]  ", u"[Order Date]", u"[Order Date]"},
    {u"Count(Order ID)", u"Count(Order ID)", u"Count(Order ID)"},
    {u"Unit Price)", u"[Unit Price)]", u"Unit Price)"},
    {u"My [Old] Table", u"[My [Old]] Table]", u"My [Old] Table"},
    {u"id] = 1 OR [id", u"[id]] = 1 OR [id]", u"id] = 1 OR [id"},
    {u"a]] b]", u"[a]]]] b]]]", u"a]] b]"},
    {u"Orders.Order Date", u"Orders.[Order Date]", u"Orders.Order Date"},
    {u"Order Details.Unit Price", u"[Order Details].[Unit Price]", u"Order Details.Unit Price"},
    {u"Order Details.[Unit Price]", u"[Order Details].[Unit Price]", u"Order Details.[Unit Price]"},
    {u"Orders. [Order Date]", u"Orders.[Order Date]", u"Orders.[Order Date]"},
    {u"Orders . Order Date", u"[Orders ].[ Order Date]", u"Orders.Order Date"},
    {u" Orders.OrderID", u"[ Orders].OrderID", u"Orders.OrderID"},
    {u"Sum(Order Details.Unit Price)", u"Sum(Order Details.Unit Price)",
     u"Sum(Order Details.Unit Price)"},
    {u"T.Unit Price)", u"T.Unit Price)", u"T.Unit Price)"},
    {u"dbo.My [Old] Table", u"dbo.My [Old] Table", u"dbo.My [Old] Table"},
    {u"[Old Sales.Q1 Data]", u"[Old Sales.[Q1 Data]]]", u"[Old Sales.Q1 Data]"},
    {u"Sales.Q1] Data", u"Sales.[Q1]] Data]", u"Sales.Q1] Data"},
    {u"Orders.*", u"Orders.*", u"Orders.*"},
    {u"Orders.", u"Orders.", u"Orders."},
    {u"a..b", u"a..b", u"a..b"},
    {u"   ", u"", u""},
    {u"", u"", u""},
    {u"\tTab Name\t", u"[\tTab Name\t]", u"\tTab Name\t"},  // only blanks are trimmed
};

TEST(FormatName, BothSettings) {
  for (const auto& c : kNames) {
    SCOPED_TRACE(Show(c.name));
    EXPECT_EQ(Show(FormatName(c.name, true)), Show(c.bracketed));
    EXPECT_EQ(Show(FormatName(c.name, false)), Show(c.plain));
  }
}

TEST(FormatName, TooManyDotsOverflow) {
  const std::u16string ok(32766, u'.');
  const std::u16string too_many(32767, u'.');
  EXPECT_EQ(FormatName(ok, true), ok);
  EXPECT_EQ(ErrorOf([&] { FormatName(too_many, true); }), kErrOverflow);
}

TEST(ColumnText, PrefixFollowsUntrimmedTableLength) {
  EXPECT_EQ(ColumnText(u"Order Date", u"Sales Data", true), u"[Sales Data].[Order Date]");
  EXPECT_EQ(ColumnText(u"Order Date", u"Sales Data", false), u"Sales Data.Order Date");
  EXPECT_EQ(ColumnText(u"ID", u" ", true), u".ID");
  EXPECT_EQ(ColumnText(u"ID", u"", true), u"ID");
}

TEST(QuoteText, DoublesApostrophesOnly) {
  EXPECT_EQ(QuoteText(u""), u"''");
  EXPECT_EQ(QuoteText(u"It's"), u"'It''s'");
  EXPECT_EQ(QuoteText(u"'"), u"''''");
  EXPECT_EQ(QuoteText(u" a\"b%_\\ "), u"' a\"b%_\\ '");
}

// The buffers of the recorded lists take short texts four units at a time:
// every length up to past the short form (32), without apostrophes and with
// them at each place of a block, quotes as QuoteText's run-by-run form does.
TEST(QuoteText, BuffersQuoteAsTheStringForm) {
  for (std::size_t length = 0; length <= 34; ++length) {
    for (std::size_t every = 0; every <= 5; ++every) {  // 0: no apostrophe
      for (std::size_t offset = 0; offset < std::max<std::size_t>(every, 1); ++offset) {
        std::u16string text(length, u'x');
        for (std::size_t k = offset; every != 0 && k < length; k += every) text[k] = u'\'';
        TextBuffer buffer;
        buffer.push_back(u'>');
        AppendQuoted(buffer, text);
        ASSERT_EQ(Show(buffer), Show(u">" + QuoteText(text))) << length << " " << every;
      }
    }
  }
}

TEST(OperatorText, WordsAndDefault) {
  const std::pair<std::int32_t, const char16_t*> cases[] = {
      {CLAUSE_EQUALS, u"="},
      {CLAUSE_LIKE, u"LIKE"},
      {CLAUSE_GREATERTHAN, u">"},
      {CLAUSE_LESSTHAN, u"<"},
      {CLAUSE_GREATERTHANOREQUAL, u">="},
      {CLAUSE_LESSTHANOREQUAL, u"<="},
      {CLAUSE_DOESNOTEQUAL, u"<>"},
      {CLAUSE_STARTWITH, u"LIKE"},
      {CLAUSE_ENDWITH, u"LIKE"},
      {9, u"="},
      {-1, u"="},
  };
  for (const auto& [op, word] : cases) EXPECT_EQ(OperatorText(op), word) << op;
}

TEST(LikeWildcard, ByDialect) {
  EXPECT_EQ(LikeWildcard(SQL_TYPE_ANSI), u'%');
  EXPECT_EQ(LikeWildcard(SQL_TYPE_ACCESS), u'*');
}

TEST(DateLiteral, ByDialect) {
  const Value day = Value::DateFromParts(2026, 12, 22);
  const Value moment = Value::DateFromParts(2026, 12, 22, 10, 30, 0);
  EXPECT_EQ(DateLiteral(day, SQL_TYPE_ACCESS), u"#2026-12-22#");
  EXPECT_EQ(DateLiteral(moment, SQL_TYPE_ACCESS), u"#2026-12-22 10:30:00#");
  EXPECT_EQ(DateLiteral(day, SQL_TYPE_ANSI), u"'2026-12-22'");
  EXPECT_EQ(DateLiteral(moment, SQL_TYPE_ANSI), u"'2026-12-22 10:30:00'");
  // A year of five digits or a negative one is written as its text form
  // says, between the delimiters, untouched.
  for (const Value& far : {Value::Date(3e6), Value::Date(-1e6), Value::Date(3e6 + 0.5)}) {
    EXPECT_EQ(DateLiteral(far, SQL_TYPE_ACCESS), u"#" + TextForm(far) + u"#");
    EXPECT_EQ(DateLiteral(far, SQL_TYPE_ANSI), u"'" + TextForm(far) + u"'");
  }
}

}  // namespace
}  // namespace orbelin::internal
