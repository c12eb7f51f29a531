// The UTF-8 operations of clsOrbelin: each leaves the same state as its UTF-16
// twin given the same text, and literals choose the form of their own kind.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "builder/builder_state.hpp"
#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "render/state.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using internal::StateAccess;
using testing::ErrorOf;

// A literal converts only to the view of its own character type, so a call is
// never ambiguous and u"..." keeps reaching the UTF-16 operations.
static_assert(std::is_convertible_v<const char (&)[2], std::string_view>);
static_assert(!std::is_convertible_v<const char (&)[2], std::u16string_view>);
static_assert(std::is_convertible_v<const char16_t (&)[2], std::u16string_view>);
static_assert(!std::is_convertible_v<const char16_t (&)[2], std::string_view>);

template <typename... Args>
concept CanAddField = requires(clsOrbelin b, Args... args) {
  b.AddField(args...);
};
static_assert(CanAddField<const char*> && CanAddField<std::string> && CanAddField<std::u16string> &&
              CanAddField<const char16_t*>);
// The texts of one call are of one kind.
static_assert(!CanAddField<const char*, const char16_t*>);

using Calls = std::function<void(clsOrbelin&)>;

struct TwinCase {
  const char* what;
  Calls utf8;
  Calls utf16;
};

const TwinCase kTwins[] = {
    {"AddField with a table", [](clsOrbelin& b) { b.AddField("Prénom", "Clients Été"); },
     [](clsOrbelin& b) { b.AddField(u"Prénom", u"Clients Été"); }},
    {"AddTable",
     [](clsOrbelin& b) {
       b.AddTable("Straße");
       b.AddTable("STRASSE");
       b.AddTable("straße");
     },
     [](clsOrbelin& b) {
       b.AddTable(u"Straße");
       b.AddTable(u"STRASSE");
       b.AddTable(u"straße");
     }},
    {"AddOrderClause", [](clsOrbelin& b) { b.AddOrderClause("Âge", Value(true), "Très Vieux"); },
     [](clsOrbelin& b) { b.AddOrderClause(u"Âge", Value(true), u"Très Vieux"); }},
    {"AddComplexWhereClause",
     [](clsOrbelin& b) { b.AddComplexWhereClause("Ort = 'Köln'", LOGIC_OR); },
     [](clsOrbelin& b) { b.AddComplexWhereClause(u"Ort = 'Köln'", LOGIC_OR); }},
    {"AddSimpleWhereClause",
     [](clsOrbelin& b) { b.AddSimpleWhereClause("Ville", Value(u"Zü"), "T 1", CLAUSE_STARTWITH); },
     [](clsOrbelin& b) {
       b.AddSimpleWhereClause(u"Ville", Value(u"Zü"), u"T 1", CLAUSE_STARTWITH);
     }},
    {"AddSimpleWhereClause with Op written back",
     [](clsOrbelin& b) {
       CLAUSE_OPERATOR op = CLAUSE_LIKE;
       b.AddSimpleWhereClause("Nombre", Value(7), "", &op, LOGIC_OR);
       b.AddValue(Value(static_cast<std::int32_t>(op)));
     },
     [](clsOrbelin& b) {
       CLAUSE_OPERATOR op = CLAUSE_LIKE;
       b.AddSimpleWhereClause(u"Nombre", Value(7), u"", &op, LOGIC_OR);
       b.AddValue(Value(static_cast<std::int32_t>(op)));
     }},
    {"ListAddFields",
     [](clsOrbelin& b) {
       b.ListAddFields(Value::Array({Value(u"a b"), Value(u"c")}), "Ta ble");
     },
     [](clsOrbelin& b) {
       b.ListAddFields(Value::Array({Value(u"a b"), Value(u"c")}), u"Ta ble");
     }},
    {"SetupJoin",
     [](clsOrbelin& b) {
       b.SetupJoin("Kunden", "Nr", "Aufträge", "Kunden Nr", CLAUSE_GREATERTHAN, LEFT_JOIN);
     },
     [](clsOrbelin& b) {
       b.SetupJoin(u"Kunden", u"Nr", u"Aufträge", u"Kunden Nr", CLAUSE_GREATERTHAN, LEFT_JOIN);
     }},
    {"ComplexFromClause", [](clsOrbelin& b) { b.ComplexFromClause("  FROM Été JOIN Hiver  "); },
     [](clsOrbelin& b) { b.ComplexFromClause(u"  FROM Été JOIN Hiver  "); }},
};

TEST(Utf8Overloads, RecordWhatTheUtf16OperationsRecord) {
  for (const auto& c : kTwins) {
    SCOPED_TRACE(c.what);
    clsOrbelin utf8, utf16;
    c.utf8(utf8);
    c.utf16(utf16);
    EXPECT_EQ(StateAccess::Of(utf8), StateAccess::Of(utf16));
    EXPECT_EQ(utf8.SQLUtf8(), ToUtf8(utf16.SQL()));
    EXPECT_EQ(utf8.ComplexFromClauseUtf8(), ToUtf8(utf16.ComplexFromClause()));
  }
}

TEST(Utf8Overloads, ReadTheStatementAsUtf8) {
  clsOrbelin b;
  b.AddField("Prénom");
  b.AddField("Nom de famille");
  b.AddTable("Clients");
  b.AddSimpleWhereClause("Ville", Value("Zürich"));
  EXPECT_EQ(b.SQLUtf8(), "SELECT Prénom, [Nom de famille] FROM Clients WHERE (Ville = 'Zürich')");
  b.ComplexFromClause("FROM Città c");
  EXPECT_EQ(b.ComplexFromClauseUtf8(), "Città c");
}

TEST(Utf8Overloads, FailAsTheUtf16OperationsFail) {
  // The error and what stays recorded come from the UTF-16 operation.
  clsOrbelin b;
  b.AddField("kept");
  EXPECT_EQ(ErrorOf([&] { b.AddField(std::string(32767, '.')); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([&] { b.AddSimpleWhereClause("x", Value::Null()); }), kErrInvalidUseOfNull);
  // Malformed UTF-8 is refused before anything is recorded.
  EXPECT_EQ(ErrorOf([&] { b.AddTable("T\xFF"); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([&] { b.AddField("\xC3", "T"); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([&] { b.ComplexFromClause("FROM \xE2\x82"); }), kErrTypeMismatch);
  EXPECT_EQ(b.TableCount(), 0);
  EXPECT_EQ(b.ComplexFromClauseUtf8(), "");
  b.StatementType(TYPE_DELETE);
  b.ClearFromClause();
  EXPECT_EQ(ErrorOf([&] { b.SQLUtf8(); }), kErrSubscriptOutOfRange);
  EXPECT_EQ(StateAccess::Of(b).field_items.size(), 1u);
  EXPECT_TRUE(StateAccess::Of(b).where_items.empty());
}

TEST(Utf8Overloads, LoneSurrogateHasNoUtf8Form) {
  // Replaced by U+FFFD the statement would compare another text.
  const std::u16string texts[] = {std::u16string(u"a") + char16_t{0xD800},
                                  char16_t{0xDC00} + std::u16string(u"b"),
                                  {char16_t{0xDC00}, char16_t{0xD800}}};
  for (const std::u16string& text : texts) {
    SCOPED_TRACE(ToUtf8(text));
    clsOrbelin b;
    b.AddTable(u"T");
    b.AddSimpleWhereClause(u"x", Value(text));
    EXPECT_EQ(ErrorOf([&] { b.SQLUtf8(); }), kErrValueNotWritable);
    b.ComplexFromClause(u"T" + text);
    EXPECT_EQ(ErrorOf([&] { b.ComplexFromClauseUtf8(); }), kErrValueNotWritable);
  }
  clsOrbelin pair;
  pair.AddTable(u"T");
  pair.AddSimpleWhereClause(u"x", Value(u"\xD83D\xDE00"));
  EXPECT_EQ(pair.SQLUtf8(), "SELECT * FROM T WHERE (x = '\xF0\x9F\x98\x80')");
}

TEST(Utf8Overloads, ParameterizedSqlInUtf8) {
  // A value with a lone surrogate is a parameter, not text: the statement has
  // a UTF-8 form. A name holding one has none.
  clsOrbelinEx b;
  b.AddTable(u"Städte");
  b.AddSimpleWhereClause(u"Name", Value(std::u16string(u"a") + char16_t{0xD800}));
  EXPECT_EQ(b.ParameterizedSQLUtf8(), "SELECT * FROM Städte WHERE (Name = ?)");
  EXPECT_EQ(b.ParameterizedSQLUtf8(), b.BuildUtf8().text);
  b.AddTable(std::u16string(u"T") + char16_t{0xDC00});
  EXPECT_EQ(ErrorOf([&] { b.ParameterizedSQLUtf8(); }), kErrValueNotWritable);
  EXPECT_EQ(ErrorOf([&] { b.BuildUtf8(); }), kErrValueNotWritable);
}

}  // namespace
}  // namespace orbelin
