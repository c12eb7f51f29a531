// The value members given texts, numbers and Values as a caller holds them
// (ValueView): each form records what the Value it stands for records, with
// the same errors, on clsOrbelin and on clsOrbelinEx with and without an
// engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "orbelin/builder.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "orbelin/value.hpp"
#include "orbelin/value_view.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using testing::Show;

// What reading a builder gives: its statement in both forms and its
// parameters, or the number of the error a call or the read raised.
struct Outcome {
  std::int32_t error = 0;
  std::u16string sql, parameterized;
  Value parameters;
  bool operator==(const Outcome&) const = default;
};

std::string Describe(const Outcome& o) {
  if (o.error != 0) return "Error " + std::to_string(o.error);
  return Show(o.sql) + " " + Show(o.parameterized);
}

// The settings a case runs under: a clsOrbelin, a clsOrbelinEx as it is
// made, and one writing for PostgreSQL with every new setting on.
enum class Setup { kPlain, kEx, kEngine, kNoQuotes };
constexpr Setup kSetups[] = {Setup::kPlain, Setup::kEx, Setup::kEngine, Setup::kNoQuotes};

Outcome Run(Setup setup, const std::function<void(clsOrbelin&)>& calls) {
  clsOrbelin plain;
  clsOrbelinEx ex;
  clsOrbelin& b = setup == Setup::kPlain ? plain : ex;
  if (setup == Setup::kEngine) {
    ex.Engine(ENGINE_POSTGRESQL);
    ex.EscapeWildcards(true);
    ex.NullComparisons(true);
  }
  if (setup == Setup::kNoQuotes) b.AutoQuote(false);
  Outcome o;
  try {
    calls(b);
    o.sql = b.SQL();
    if (setup != Setup::kPlain) {
      o.parameterized = ex.ParameterizedSQL();
      o.parameters = ex.Parameters();
    }
  } catch (const Error& e) {
    o.error = e.number();
  }
  return o;
}

// Runs each value member with arg as given and with meaning, the Value it
// stands for, and expects the same outcome under every setup.
template <typename Arg>
void ExpectSameAsValue(const char* name, const Arg& arg, const Value& meaning) {
  struct Member {
    const char* name;
    std::function<void(clsOrbelin&)> with_arg, with_value;
  };
  auto insert = [](clsOrbelin& b) {
    b.StatementType(TYPE_INSERT);
    b.AddTable(u"T");
    b.AddField(u"A");
    b.AddField(u"B");
  };
  const Member members[] = {
      {"AddValue",
       [&](clsOrbelin& b) {
         insert(b);
         b.AddValue(arg);
         b.AddValue(arg);
       },
       [&](clsOrbelin& b) {
         insert(b);
         b.AddValue(meaning);
         b.AddValue(meaning);
       }},
      {"AddValues",
       [&](clsOrbelin& b) {
         insert(b);
         b.AddValues({arg, 7});
       },
       [&](clsOrbelin& b) {
         insert(b);
         b.AddValues(std::vector<Value>{meaning, 7});
       }},
      {"ListAddValues",
       [&](clsOrbelin& b) {
         insert(b);
         const ValueView items[] = {arg, 7};
         b.ListAddValues(items);
       },
       [&](clsOrbelin& b) {
         insert(b);
         b.ListAddValues(Value::Array({meaning, 7}));
       }},
      {"AddSimpleWhereClause =",
       [&](clsOrbelin& b) {
         b.AddTable(u"T");
         b.AddSimpleWhereClause(u"F", arg);
       },
       [&](clsOrbelin& b) {
         b.AddTable(u"T");
         b.AddSimpleWhereClause(u"F", meaning);
       }},
      {"AddSimpleWhereClause STARTWITH, OR",
       [&](clsOrbelin& b) {
         b.AddTable(u"T");
         b.AddSimpleWhereClause(u"F", 1);
         b.AddSimpleWhereClause(u"G", arg, u"T", CLAUSE_STARTWITH, LOGIC_OR);
       },
       [&](clsOrbelin& b) {
         b.AddTable(u"T");
         b.AddSimpleWhereClause(u"F", 1);
         b.AddSimpleWhereClause(u"G", meaning, u"T", CLAUSE_STARTWITH, LOGIC_OR);
       }},
      // The operator written back: LIKE becomes = for a value that is not text.
      {"AddSimpleWhereClause LIKE, Op written back",
       [&](clsOrbelin& b) {
         b.AddTable(u"T");
         CLAUSE_OPERATOR op = CLAUSE_LIKE;
         b.AddSimpleWhereClause(u"F", arg, {}, &op);
         b.AddSimpleWhereClause(u"Op", static_cast<std::int32_t>(op));
       },
       [&](clsOrbelin& b) {
         b.AddTable(u"T");
         CLAUSE_OPERATOR op = CLAUSE_LIKE;
         b.AddSimpleWhereClause(u"F", meaning, {}, &op);
         b.AddSimpleWhereClause(u"Op", static_cast<std::int32_t>(op));
       }},
      {"AddSimpleWhereClause, UTF-8 names",
       [&](clsOrbelin& b) {
         b.AddTable("T");
         b.AddSimpleWhereClause("Ü", arg, "T", CLAUSE_ENDWITH);
       },
       [&](clsOrbelin& b) {
         b.AddTable("T");
         b.AddSimpleWhereClause("Ü", meaning, "T", CLAUSE_ENDWITH);
       }},
  };
  for (const Member& m : members) {
    for (Setup setup : kSetups) {
      SCOPED_TRACE(std::string(name) + ", " + m.name + ", setup " +
                   std::to_string(static_cast<int>(setup)));
      const Outcome expected = Run(setup, m.with_value);
      const Outcome got = Run(setup, m.with_arg);
      EXPECT_EQ(got, expected) << Describe(got) << "\nexpected " << Describe(expected);
    }
  }
}

// The members that take a Value keep the signatures programs built against
// the library's first release call.
static_assert(static_cast<void (clsOrbelin::*)(const Value&)>(&clsOrbelin::AddValue) != nullptr);
static_assert(
    static_cast<void (clsOrbelin::*)(std::u16string_view, const Value&, std::u16string_view,
                                     CLAUSE_OPERATOR, WHERE_CLAUSE_LOGIC)>(
        &clsOrbelin::AddSimpleWhereClause) != nullptr);
static_assert(
    static_cast<void (clsOrbelin::*)(std::u16string_view, const Value&, std::u16string_view,
                                     CLAUSE_OPERATOR*, WHERE_CLAUSE_LOGIC)>(
        &clsOrbelin::AddSimpleWhereClause) != nullptr);
static_assert(static_cast<void (clsOrbelin::*)(std::string_view, const Value&, std::string_view,
                                               CLAUSE_OPERATOR, WHERE_CLAUSE_LOGIC)>(
                  &clsOrbelin::AddSimpleWhereClause) != nullptr);
static_assert(static_cast<void (clsOrbelin::*)(std::string_view, const Value&, std::string_view,
                                               CLAUSE_OPERATOR*, WHERE_CLAUSE_LOGIC)>(
                  &clsOrbelin::AddSimpleWhereClause) != nullptr);

const std::u16string kLongText = u"O'Brien & Sons, 50% off_all [items] \u00C9t\u00E9";

TEST(ValueView, EachFormRecordsWhatItsValueRecords) {
  const std::u16string long_text = kLongText;
  const std::u16string_view view = long_text;
  const std::string utf8 = ToUtf8(long_text);
  const std::u16string with_nul(u"a\0b", 3);  // refused by PostgreSQL (25080)
  ExpectSameAsValue("UTF-16 literal", u"O'Brien", Value(u"O'Brien"));
  ExpectSameAsValue("std::u16string", long_text, Value(long_text));
  ExpectSameAsValue("std::u16string_view", view, Value(long_text));
  ExpectSameAsValue("empty text", u"", Value(u""));
  ExpectSameAsValue("text holding NUL", with_nul, Value(with_nul));
  ExpectSameAsValue("UTF-8 literal", "Z\u00FCrich", Value(u"Z\u00FCrich"));
  ExpectSameAsValue("std::string", utf8, Value(long_text));
  ExpectSameAsValue("number", 42, Value(42));
  ExpectSameAsValue("Boolean", true, Value(true));
  ExpectSameAsValue("double", 2.5, Value(2.5));
  ExpectSameAsValue("date", Value::DateFromParts(2026, 12, 22), Value::DateFromParts(2026, 12, 22));
  ExpectSameAsValue("null", Value::Null(), Value::Null());
  ExpectSameAsValue("empty", Value(), Value());
  ExpectSameAsValue("refused kind", Value::Missing(), Value::Missing());
  Value target(u"target text");
  ExpectSameAsValue("reference", Value::Ref(target), Value(u"target text"));
}

// The forms in the statement as a caller writes them, so that the test
// above cannot pass by both sides failing alike.
TEST(ValueView, TextsAndNumbersAsCallersWriteThem) {
  const std::u16string name = u"Smith Jones";
  clsOrbelin b;
  b.StatementType(TYPE_INSERT);
  b.AddTable(u"T");
  b.AddValue(u"O'Brien");
  b.AddValue(name);
  b.AddValue(std::u16string_view(name).substr(6));
  b.AddValue("Z\u00FCrich");
  b.AddValues({u"a", name, 5, true});
  const ValueView list[] = {name, 2.5};
  b.ListAddValues(list);
  EXPECT_EQ(Show(b.SQL()),
            Show(u"INSERT INTO T VALUES ('O''Brien', 'Smith Jones', 'Jones', 'Z\u00FCrich', 'a', "
                 u"'Smith Jones', 5, True, 'Smith Jones', 2.5)"));
  clsOrbelin c;
  c.AddTable(u"T");
  c.AddSimpleWhereClause(u"Name", name, {}, CLAUSE_STARTWITH);
  c.AddSimpleWhereClause("Ville", "Z\u00FCrich", {}, CLAUSE_EQUALS, LOGIC_OR);
  EXPECT_EQ(Show(c.SQL()),
            Show(u"SELECT * FROM T WHERE (Name LIKE 'Smith Jones%') OR (Ville = 'Z\u00FCrich')"));
}

TEST(ValueView, MalformedUtf8FailsBeforeTheMemberRuns) {
  clsOrbelin b;
  b.AddTable(u"T");
  const std::string malformed = "\xC3";
  EXPECT_EQ(testing::ErrorOf([&] { b.AddValue(malformed); }), kErrTypeMismatch);
  EXPECT_EQ(testing::ErrorOf([&] { b.AddSimpleWhereClause(u"F", "\xFF"); }), kErrTypeMismatch);
  EXPECT_EQ(Show(b.SQL()), Show(u"SELECT * FROM T"));
}

}  // namespace
}  // namespace orbelin
