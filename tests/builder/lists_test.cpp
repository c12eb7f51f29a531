// AddFields, AddValues, AddValue, ListAddFields and ListAddValues, observed
// through the recorded lists and the rendered INSERT and UPDATE.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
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
using Texts = std::vector<std::string>;

// Each column between markers, so that stray blanks show.
Texts Fields(const clsOrbelin& b) {
  Texts out;
  const auto& items = StateAccess::Of(b).field_items;
  for (std::size_t k = 0; k < items.size(); ++k) out.push_back("|" + ToUtf8(items[k]) + "|");
  return out;
}

// Each stored value as kind:text, so that the number 1 and the text "1" differ.
Texts Values(const clsOrbelin& b) {
  Texts out;
  const auto& items = StateAccess::Of(b).value_items;
  for (std::size_t k = 0; k < items.size(); ++k) {
    const Value v = items[k];
    std::string kind;
    switch (v.kind()) {
      case kEmpty:
        kind = "empty";
        break;
      case kNull:
        kind = "null";
        break;
      case kText:
        kind = "text";
        break;
      case kInt32:
        kind = "int";
        break;
      case kDate:
        kind = "date";
        break;
      default:
        kind = std::to_string(v.kind());
    }
    std::string text;
    try {
      text = ToUtf8(TextForm(v));
    } catch (const Error&) {
      text = "?";
    }
    out.push_back(kind + ":" + text);
  }
  return out;
}

const Value kDay = Value::DateFromParts(2026, 12, 22);
const Value kMoment = Value::DateFromParts(2026, 12, 22, 10, 30, 0);

// ---- AddFields ----------------------------------------------------------------

TEST(AddFields, RecordsEachArgumentAsAColumn) {
  struct Case {
    std::vector<Value> args;
    bool auto_bracket;
    Texts want;
  };
  const std::vector<Case> cases = {
      {{}, true, {}},
      {{u"ID", u"Order Date"}, true, {"|ID|", "|[Order Date]|"}},
      {{u"ID", u"Order Date"}, false, {"|ID|", "|Order Date|"}},
      {{u""}, true, {"||"}},
      {{u"  Name  ", u"Orders.Order Date"}, true, {"|Name|", "|Orders.[Order Date]|"}},
      {{5, kDay, Value()}, true, {"|5|", "|2026-12-22|", "||"}},
  };
  for (const auto& c : cases) {
    clsOrbelin b;
    b.AutoBracket(c.auto_bracket);
    b.AddFields(c.args);
    EXPECT_EQ(Fields(b), c.want);
  }
}

TEST(AddFields, KeepsTheColumnsBeforeAFailingArgument) {
  struct Case {
    const char* name;
    std::vector<Value> args;
    std::int32_t error;
    Texts want;
  };
  const std::vector<Case> cases = {
      {"omitted", {u"A", Value::Missing(), u"C"}, kErrInvalidArgumentType, {"|A|"}},
      {"null", {u"A", Value::Null(), u"C"}, kErrInvalidUseOfNull, {"|A|"}},
      {"array", {u"A", Value::Array({u"x"}), u"C"}, kErrTypeMismatch, {"|A|"}},
      {"array based at 3", {u"A", Value::Array({1, 2, 3}, 3)}, kErrSubscriptOutOfRange, {"|A|"}},
      {"32767 dots", {u"A", std::u16string(32767, u'.'), u"C"}, kErrOverflow, {"|A|"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrbelin b;
    EXPECT_EQ(ErrorOf([&] { b.AddFields(c.args); }), c.error);
    EXPECT_EQ(Fields(b), c.want);
  }
}

// ---- AddValues and AddValue ---------------------------------------------------

TEST(AddValues, RecordsTextsQuotedAndEverythingElseAsText) {
  struct Case {
    const char* name;
    std::vector<Value> args;
    bool auto_quote;
    std::int32_t dialect;
    Texts want;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, true, SQL_TYPE_ANSI, {}},
      {"quoted", {1, u"O'Brien"}, true, SQL_TYPE_ANSI, {"text:1", "text:'O''Brien'"}},
      {"unquoted", {1, u"O'Brien"}, false, SQL_TYPE_ANSI, {"text:1", "text:O'Brien"}},
      {"empty text and empty", {u"", Value()}, true, SQL_TYPE_ANSI, {"text:''", "empty:"}},
      {"Boolean and double", {true, 2.5}, true, SQL_TYPE_ANSI, {"text:True", "text:2.5"}},
      {"dates, ANSI",
       {kDay, kMoment},
       false,
       SQL_TYPE_ANSI,
       {"text:'2026-12-22'", "text:'2026-12-22 10:30:00'"}},
      {"dates, Access",
       {kDay, kMoment},
       true,
       SQL_TYPE_ACCESS,
       {"text:#2026-12-22#", "text:#2026-12-22 10:30:00#"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrbelin b;
    b.AutoQuote(c.auto_quote);
    b.SQLType(static_cast<SQL_TYPE>(c.dialect));
    b.AddValues(c.args);
    EXPECT_EQ(Values(b), c.want);
    // AddValue records each of them the same way.
    clsOrbelin one;
    one.AutoQuote(c.auto_quote);
    one.SQLType(static_cast<SQL_TYPE>(c.dialect));
    for (const Value& v : c.args) one.AddValue(v);
    EXPECT_EQ(Values(one), c.want);
  }
}

TEST(AddValues, ChecksEveryArgumentBeforeRecordingAny) {
  struct Case {
    const char* name;
    std::vector<Value> args;
    std::int32_t error;
    Texts want;
  };
  const std::vector<Case> cases = {
      {"omitted", {u"x", Value::Missing()}, kErrInvalidArgumentType, {}},
      {"object", {u"x", OtherObjectRef()}, kErrInvalidArgumentType, {}},
      {"array based at 3", {u"x", Value::Array({1, 2, 3}, 3)}, kErrSubscriptOutOfRange, {}},
      // Failures of the conversion come in the second pass.
      {"null", {u"x", Value::Null(), u"y"}, kErrInvalidUseOfNull, {"text:'x'"}},
      {"array", {u"x", Value::Array({1}), u"y"}, kErrTypeMismatch, {"text:'x'"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrbelin b;
    EXPECT_EQ(ErrorOf([&] { b.AddValues(c.args); }), c.error);
    EXPECT_EQ(Values(b), c.want);
  }
}

TEST(AddValue, RecordsNothingWhenItFails) {
  struct Case {
    const char* name;
    Value value;
    std::int32_t error;
  };
  const std::vector<Case> cases = {
      {"omitted", Value::Missing(), kErrInvalidArgumentType},
      {"record", Value::Record(), kErrInvalidArgumentType},
      {"null object", Value::Nothing(), kErrInvalidArgumentType},
      {"null", Value::Null(), kErrInvalidUseOfNull},
      {"array", Value::Array({u"a"}), kErrTypeMismatch},
      {"unsized array", Value::UnsizedArray(), kErrSubscriptOutOfRange},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrbelin b;
    b.AddValue(5);
    EXPECT_EQ(ErrorOf([&] { b.AddValue(c.value); }), c.error);
    EXPECT_EQ(Values(b), (Texts{"text:5"}));
  }
}

TEST(AddValue, QuotesTextsOnlyWhileAutoQuoteIsOn) {
  clsOrbelin b;
  b.AddValue(5);
  b.AddValue(u"5");
  b.AutoQuote(false);
  b.AddValue(u"6");
  b.AutoQuote(true);
  EXPECT_EQ(Values(b), (Texts{"text:5", "text:'5'", "text:6"}));
}

// ---- The 16-bit position of a parameter array -----------------------------------

TEST(ParameterArray, AllowsAtMost32767Arguments) {
  const std::vector<Value> fits(32767, Value(u"F"));
  std::vector<Value> exact(32768, Value(u"F"));
  const std::vector<Value> over(32769, Value(u"F"));

  clsOrbelin b;
  b.AddFields(fits);
  EXPECT_EQ(StateAccess::Of(b).field_items.size(), 32767u);
  b.AddValues(fits);
  EXPECT_EQ(StateAccess::Of(b).value_items.size(), 32767u);

  // More than 32768 fail before any argument is looked at.
  clsOrbelin c;
  std::vector<Value> over_bad = over;
  over_bad[0] = Value::Missing();
  EXPECT_EQ(ErrorOf([&] { c.AddFields(over_bad); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([&] { c.AddValues(over_bad); }), kErrOverflow);
  EXPECT_TRUE(StateAccess::Of(c).field_items.empty());
  EXPECT_TRUE(StateAccess::Of(c).value_items.empty());

  // Exactly 32768 fail once the pass in progress has handled the last one:
  // every column is recorded, no value is.
  EXPECT_EQ(ErrorOf([&] { c.AddFields(exact); }), kErrOverflow);
  EXPECT_EQ(StateAccess::Of(c).field_items.size(), 32768u);
  EXPECT_EQ(ErrorOf([&] { c.AddValues(exact); }), kErrOverflow);
  EXPECT_TRUE(StateAccess::Of(c).value_items.empty());

  // The pass reaches the last argument before the position overflows.
  exact.back() = Value::Missing();
  clsOrbelin d;
  EXPECT_EQ(ErrorOf([&] { d.AddValues(exact); }), kErrInvalidArgumentType);
  EXPECT_EQ(ErrorOf([&] { d.AddFields(exact); }), kErrInvalidArgumentType);
  EXPECT_EQ(StateAccess::Of(d).field_items.size(), 32767u);
  EXPECT_TRUE(StateAccess::Of(d).value_items.empty());
}

// ---- ListAddFields ----------------------------------------------------------------

TEST(ListAddFields, RequiresAnArrayOrACollection) {
  for (const Value& v : {Value(u"abc"), Value(5), Value(), Value::Null(), Value::Nothing(),
                         OtherObjectRef(), Value::Missing()}) {
    clsOrbelin b;
    b.AddField(u"Kept");
    std::int32_t error = 0;
    try {
      b.ListAddFields(v, u"Orders");
    } catch (const Error& e) {
      error = e.number();
      EXPECT_EQ(ToUtf8(e.description()), "Invalid argument; array or collection required.");
    }
    EXPECT_EQ(error, kErrListRequired);
    EXPECT_EQ(Fields(b), (Texts{"|Kept|"}));
    EXPECT_EQ(ErrorOf([&] { b.ListAddValues(v); }), kErrListRequired);
    EXPECT_TRUE(StateAccess::Of(b).value_items.empty());
  }
}

TEST(ListAddFields, RecordsEachElementWithTheTablePrefix) {
  struct Case {
    const char* name;
    Value list;
    const char16_t* table;
    Texts want;
  };
  const std::vector<Case> cases = {
      {"collection, blanks skipped",
       Value::NewCollection({u"id", u"", Value::Null(), u"Name"}),
       u"Orders",
       {"|Orders.id|", "|Orders.Name|"}},
      {"array, blanks skipped",
       Value::Array({u"id", u"", Value::Null(), u"Name"}),
       u"Orders",
       {"|Orders.id|", "|Orders.Name|"}},
      {"array of texts based at 1", Value::TypedArray(kText, {u"a", u"b"}, 1), u"", {"|a|", "|b|"}},
      {"empty element skipped", Value::Array({Value(), u"x"}), u"", {"|x|"}},
      {"element of blanks", Value::NewCollection({u"   "}), u"Orders", {"|Orders.|"}},
      {"trimmed in a collection", Value::NewCollection({u" dbo.Name "}), u"", {"|dbo.Name|"}},
      {"as it is in an array", Value::Array({u" dbo.Name "}), u"", {"|[ dbo].[Name ]|"}},
      {"table of one blank", Value::Array({u"ID"}), u" ", {"|.ID|"}},
      {"bracketed table",
       Value::Array({u"Unit Price"}),
       u"Order Details",
       {"|[Order Details].[Unit Price]|"}},
      {"numbers and a machine-size integer",
       Value::NewCollection({1, Value::IntPtr(22)}),
       u"",
       {"|1|", "|22|"}},
      {"empty array", Value::Array({}), u"Orders", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrbelin b;
    b.ListAddFields(c.list, c.table);
    EXPECT_EQ(Fields(b), c.want);
  }
}

TEST(ListAddFields, KeepsTheColumnsBeforeAFailingElement) {
  struct Case {
    const char* name;
    Value list;
    std::int32_t error;
    Texts want;
  };
  const std::vector<Case> cases = {
      {"error code",
       Value::NewCollection({u"A", Value::Missing(), u"C"}),
       kErrInvalidListElement,
       {"|T.A|"}},
      {"object", Value::Array({u"A", OtherObjectRef(), u"C"}), kErrInvalidListElement, {"|T.A|"}},
      {"collection holding an error code",
       Value::Array({u"A", Value::NewCollection({Value::Missing()})}),
       kErrInvalidListElement,
       {"|T.A|"}},
      {"array element",
       Value::Array({u"A", Value::Array({u"x"}), u"C"}),
       kErrTypeMismatch,
       {"|T.A|"}},
      {"array based at 3", Value::Array({u"A", u"B", u"C"}, 3), kErrSubscriptOutOfRange, {}},
      {"unsized array", Value::UnsizedArray(kText), kErrSubscriptOutOfRange, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrbelin b;
    std::int32_t error = 0;
    try {
      b.ListAddFields(c.list, u"T");
    } catch (const Error& e) {
      error = e.number();
      if (error == kErrInvalidListElement) {
        EXPECT_EQ(ToUtf8(e.description()), "At least one element in the argument list is invalid");
      }
    }
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(Fields(b), c.want);
  }
}

// ---- ListAddValues ----------------------------------------------------------------

TEST(ListAddValues, StoresTextsQuotedAndOtherElementsAsTheyAre) {
  struct Case {
    const char* name;
    Value list;
    bool auto_quote;
    Texts want;
  };
  const std::vector<Case> cases = {
      {"collection",
       Value::NewCollection({1, u"a", Value::Null(), u""}),
       true,
       {"int:1", "text:'a'", "null:", "text:''"}},
      {"unquoted", Value::NewCollection({1, u"O'B"}), false, {"int:1", "text:O'B"}},
      {"array based at 1", Value::Array({7, 8}, 1), true, {"int:7", "int:8"}},
      {"null at position 0", Value::Array({Value::Null(), u"x"}), true, {"null:", "text:'x'"}},
      {"date and empty", Value::Array({kDay, Value()}), true, {"date:2026-12-22", "empty:"}},
      {"array of texts", Value::TypedArray(kText, {u"a"}), true, {"text:'a'"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrbelin b;
    b.AutoQuote(c.auto_quote);
    b.ListAddValues(c.list);
    EXPECT_EQ(Values(b), c.want);
  }
}

TEST(ListAddValues, KeepsTheValuesBeforeAFailingElement) {
  struct Case {
    const char* name;
    Value list;
    std::int32_t error;
    Texts want;
  };
  const std::vector<Case> cases = {
      {"object", Value::NewCollection({1, OtherObjectRef(), 3}), kErrInvalidListElement, {"int:1"}},
      {"error code", Value::Array({1, Value::Missing()}), kErrInvalidListElement, {"int:1"}},
      {"array based at 5", Value::Array({1, 2, 3}, 5), kErrSubscriptOutOfRange, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clsOrbelin b;
    EXPECT_EQ(ErrorOf([&] { b.ListAddValues(c.list); }), c.error);
    EXPECT_EQ(Values(b), c.want);
  }
}

TEST(ListAddValues, StoresItsOwnCopyOfAReferencedElement) {
  Value target(u"before");
  Value list = Value::Array({Value::Ref(target)});
  clsOrbelin b;
  b.AutoQuote(false);
  b.ListAddValues(list);
  target = Value(u"after");
  ASSERT_EQ(StateAccess::Of(b).value_items.size(), 1u);
  EXPECT_FALSE(StateAccess::Of(b).value_items[0].is_ref());
  EXPECT_EQ(Values(b), (Texts{"text:before"}));
}

// ---- Rendered INSERT and UPDATE ---------------------------------------------------

clsOrbelin Statement(STATEMENT_TYPE type) {
  clsOrbelin b;
  b.StatementType(type);
  b.AddTable(u"Customers");
  return b;
}

TEST(ValueLists, RenderIntoInsertAndUpdate) {
  clsOrbelin insert = Statement(TYPE_INSERT);
  insert.AddFields({u"Name", u"City"});
  insert.AddValues({u"Smith", u"Paris"});
  insert.AddSimpleWhereClause(u"ID", Value(5));
  insert.AddOrderClause(u"Name");
  EXPECT_EQ(Show(insert.SQL()),
            Show(u"INSERT INTO Customers (Name, City) VALUES ('Smith', 'Paris')"));

  clsOrbelin values_only = Statement(TYPE_INSERT);
  values_only.AddValue(u"Smith");
  values_only.ListAddValues(Value::Array({42}));
  EXPECT_EQ(Show(values_only.SQL()), Show(u"INSERT INTO Customers VALUES ('Smith', 42)"));

  clsOrbelin update = Statement(TYPE_UPDATE);
  update.ListAddFields(Value::NewCollection({u"Name", u"City", u"Age"}));
  update.AddValues({u"Smith", u"Paris"});
  update.AddSimpleWhereClause(u"ID", Value(5));
  EXPECT_EQ(Show(update.SQL()),
            Show(u"UPDATE Customers SET Name = 'Smith', City = 'Paris' WHERE (ID = 5)"));
}

TEST(ValueLists, RenderNullAndEmptyAsNull) {
  clsOrbelin list = Statement(TYPE_INSERT);
  list.ListAddValues(Value::NewCollection({1, u"a", Value::Null(), u""}));
  EXPECT_EQ(Show(list.SQL()), Show(u"INSERT INTO Customers VALUES (1, 'a', NULL, '')"));

  clsOrbelin single = Statement(TYPE_INSERT);
  single.AddValue(u"Smith");
  single.AddValue(Value());
  EXPECT_EQ(Show(single.SQL()), Show(u"INSERT INTO Customers VALUES ('Smith', NULL)"));

  clsOrbelin update = Statement(TYPE_UPDATE);
  update.AddFields({u"Name", u"Notes", u"City"});
  update.AddValues({Value(), u""});
  update.ListAddValues(Value::Array({Value::Null()}));
  EXPECT_EQ(Show(update.SQL()), Show(u"UPDATE Customers SET Name = NULL, Notes = '', City = NULL"));
}

TEST(ValueLists, RenderDatesAsLiteralsOfTheDialect) {
  // AddValue and AddValues settle the literal when the value is recorded...
  clsOrbelin recorded = Statement(TYPE_INSERT);
  recorded.SQLType(SQL_TYPE_ACCESS);
  recorded.AddValue(kDay);
  recorded.SQLType(SQL_TYPE_ANSI);
  recorded.AddValues({kMoment});
  recorded.AutoQuote(false);
  EXPECT_EQ(Show(recorded.SQL()),
            Show(u"INSERT INTO Customers VALUES (#2026-12-22#, '2026-12-22 10:30:00')"));

  // ...while a date stored by ListAddValues takes the dialect of the rendering.
  clsOrbelin stored = Statement(TYPE_UPDATE);
  stored.AddFields({u"Placed", u"Shipped"});
  stored.ListAddValues(Value::NewCollection({kDay, kMoment}));
  EXPECT_EQ(Show(stored.SQL()),
            Show(u"UPDATE Customers SET Placed = '2026-12-22', Shipped = '2026-12-22 10:30:00'"));
  stored.SQLType(SQL_TYPE_ACCESS);
  EXPECT_EQ(Show(stored.SQL()),
            Show(u"UPDATE Customers SET Placed = #2026-12-22#, Shipped = #2026-12-22 10:30:00#"));
}

TEST(ValueLists, KeepQuotingAsItWasWhenRecorded) {
  clsOrbelin b = Statement(TYPE_INSERT);
  b.AddValue(u"a");
  b.ListAddValues(Value::Array({u"b", 2}));
  b.AutoQuote(false);
  b.AddValue(u"c");
  b.ListAddValues(Value::Array({u"d"}));
  EXPECT_EQ(Show(b.SQL()), Show(u"INSERT INTO Customers VALUES ('a', 'b', 2, c, d)"));
}

}  // namespace
}  // namespace orbelin
