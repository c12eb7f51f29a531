// Late-bound dispatch of _clsOrbelinEx: its own members reached by name and
// id with the effect of the direct call, the arrays its reads return, the
// read-only members, and the line between the two interfaces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "builder/builder_state.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/internal/orbelin_ex_library.hpp"
#include "render/state.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using internal::StateAccess;
using testing::ErrorOf;

constexpr auto kEx = DispatchInterface::kClsOrbelinEx;

DispId ExId(std::u16string_view name) {
  auto id = GetMemberId(kEx, name);
  EXPECT_TRUE(id.has_value()) << ToUtf8(name);
  return id.value_or(-1);
}

Value Call(clsOrbelinEx& b, std::u16string_view name, std::uint16_t flags,
           std::vector<Value> args = {}) {
  return Invoke(b, ExId(name), flags, args);
}

// An UPDATE with a value and a pattern condition, so that each setting shows
// in what is recorded next or in what is read.
clsOrbelinEx Filled(clsOrbelinEx b = {}) {
  b.StatementType(TYPE_UPDATE);
  b.AddTable(u"T");
  b.AddField(u"F");
  b.AddValue(Value(1));
  b.AddSimpleWhereClause(u"N", Value(u"5%"), {}, CLAUSE_STARTWITH);
  return b;
}

// What a case records after its call, so that settings that count when a
// fragment is recorded show in the state.
void RecordMore(clsOrbelinEx& b) {
  b.AddSimpleWhereClause(u"P", Value(u"a_b"), {}, CLAUSE_ENDWITH);
  // Strict refuses this one unless NullComparisons asks with IS NULL.
  ErrorOf([&] { b.AddSimpleWhereClause(u"Q", Value()); });
}

struct MemberCase {
  const char16_t* name;
  std::uint16_t flags;
  std::vector<Value> args;
  std::function<void(clsOrbelinEx&)> direct;
};

const std::vector<MemberCase>& MemberCases() {
  static const std::vector<MemberCase> cases = {
      {u"Engine",
       kInvokePropertyPut,
       {Value(ENGINE_SQLSERVER)},
       [](clsOrbelinEx& b) { b.Engine(ENGINE_SQLSERVER); }},
      {u"EscapeWildcards",
       kInvokePropertyPut,
       {Value(true)},
       [](clsOrbelinEx& b) { b.EscapeWildcards(true); }},
      {u"NullComparisons",
       kInvokePropertyPut,
       {Value(true)},
       [](clsOrbelinEx& b) { b.NullComparisons(true); }},
      {u"ParameterStyle",
       kInvokePropertyPut,
       {Value(PARAMETER_NAMED)},
       [](clsOrbelinEx& b) { b.ParameterStyle(PARAMETER_NAMED); }},
      {u"Strict", kInvokePropertyPut, {Value(true)}, [](clsOrbelinEx& b) { b.Strict(true); }},
      {u"Engine", kInvokePropertyGet, {}, [](clsOrbelinEx&) {}},
      {u"EscapeWildcards", kInvokePropertyGet, {}, [](clsOrbelinEx&) {}},
      {u"NullComparisons", kInvokePropertyGet, {}, [](clsOrbelinEx&) {}},
      {u"ParameterStyle", kInvokePropertyGet, {}, [](clsOrbelinEx&) {}},
      {u"ParameterizedSQL", kInvokePropertyGet, {}, [](clsOrbelinEx&) {}},
      {u"Parameters", kInvokePropertyGet, {}, [](clsOrbelinEx&) {}},
      {u"TableNames", kInvokePropertyGet, {}, [](clsOrbelinEx&) {}},
      {u"Strict", kInvokePropertyGet, {}, [](clsOrbelinEx&) {}},
  };
  return cases;
}

TEST(InvokeEx, EveryOwnMemberActsAsItsDirectCall) {
  for (const MemberCase& c : MemberCases()) {
    SCOPED_TRACE(ToUtf8(c.name));
    clsOrbelinEx dispatched = Filled();
    clsOrbelinEx direct = Filled();
    std::vector<Value> args = c.args;
    // Both succeed, or both fail alike (an engine cannot change under the
    // parts recorded).
    EXPECT_EQ(ErrorOf([&] { Invoke(dispatched, ExId(c.name), c.flags, args); }),
              ErrorOf([&] { c.direct(direct); }));
    RecordMore(dispatched);
    RecordMore(direct);
    EXPECT_TRUE(StateAccess::Of(dispatched) == StateAccess::Of(direct));
    EXPECT_EQ(dispatched.ParameterizedSQL(), direct.ParameterizedSQL());
    EXPECT_EQ(dispatched.SQL(), direct.SQL());
  }
}

TEST(InvokeEx, EveryOwnRowOfTheTypeLibraryHasACase) {
  for (const auto& m : automation::kClsOrbelinExInterface.members) {
    const std::uint16_t flag =
        m.kind == automation::MemberKind::kPropertyGet ? kInvokePropertyGet : kInvokePropertyPut;
    bool found = false;
    for (const MemberCase& c : MemberCases()) found |= c.name == m.name && c.flags == flag;
    EXPECT_TRUE(found) << ToUtf8(m.name);
  }
}

TEST(InvokeEx, ReadsReturnTypedValuesAndArrays) {
  clsOrbelinEx b;
  b.Engine(ENGINE_POSTGRESQL);
  b = Filled(std::move(b));
  b.AddSimpleWhereClause(u"D", Value::Date(46378.0));  // 2026-12-22
  b.ParameterStyle(PARAMETER_NUMBERED);
  EXPECT_EQ(Call(b, u"Engine", kInvokePropertyGet), Value(ENGINE_POSTGRESQL));
  EXPECT_EQ(Call(b, u"SQLType", kInvokePropertyGet), Value(SQL_TYPE_ANSI));
  EXPECT_EQ(Call(b, u"ParameterStyle", kInvokePropertyGet), Value(PARAMETER_NUMBERED));
  EXPECT_EQ(Call(b, u"EscapeWildcards", kInvokePropertyGet), Value(false));
  EXPECT_EQ(Call(b, u"NullComparisons", kInvokePropertyGet), Value(false));
  EXPECT_EQ(Call(b, u"Strict", kInvokePropertyGet), Value(false));
  EXPECT_EQ(Call(b, u"ParameterizedSQL", kInvokePropertyGet),
            Value(u"UPDATE T SET F = $1 WHERE (N LIKE $2) AND (D = $3)"));

  const Value parameters = Call(b, u"Parameters", kInvokePropertyGet);
  EXPECT_EQ(parameters.kind(), kArray + kVariant);
  EXPECT_EQ(parameters, Value::Array({Value(1), Value(u"5%%"), Value::Date(46378.0)}));
  ASSERT_EQ(parameters.array().bounds.size(), 1u);
  EXPECT_EQ(parameters.array().bounds[0].lower, 0);

  EXPECT_EQ(Call(b, u"TableNames", kInvokePropertyGet), Value::Array({Value(u"T")}));
  // None: empty arrays of Values, bounds 0 to -1.
  clsOrbelinEx empty;
  const Value none = Call(empty, u"Parameters", kInvokePropertyGet);
  EXPECT_EQ(none, Value::Array({}));
  EXPECT_EQ(none.array().bounds[0].upper, -1);
  EXPECT_EQ(Call(empty, u"TableNames", kInvokePropertyGet), Value::Array({}));
}

TEST(InvokeEx, SettingsTakeTheValueModelsConversionsAndIgnoreUnknownNumbers) {
  clsOrbelinEx b;
  Call(b, u"Engine", kInvokePropertyPut, {Value(u"5")});
  EXPECT_EQ(b.Engine(), ENGINE_MYSQL);
  Call(b, u"Engine", kInvokePropertyPut, {Value(7)});
  EXPECT_EQ(b.Engine(), ENGINE_MYSQL);
  Call(b, u"ParameterStyle", kInvokePropertyPut, {Value(2.0)});
  EXPECT_EQ(b.ParameterStyle(), PARAMETER_NAMED);
  Call(b, u"ParameterStyle", kInvokePropertyPut, {Value(-1)});
  EXPECT_EQ(b.ParameterStyle(), PARAMETER_NAMED);
  Call(b, u"Strict", kInvokePropertyPut, {Value(u"True")});
  EXPECT_TRUE(b.Strict());
  // The base's SQLType, reached through _clsOrbelinEx, sets the engine back.
  Call(b, u"SQLType", kInvokePropertyPut, {Value(SQL_TYPE_ACCESS)});
  EXPECT_EQ(b.Engine(), ENGINE_GENERIC);
}

struct ErrorCase {
  const char16_t* name;
  std::uint16_t flags;
  std::vector<Value> args;
  std::int32_t error;
};

// Dispatch-level errors come before the member runs: nothing changes.
TEST(InvokeEx, DispatchErrorsChangeNothing) {
  const std::vector<ErrorCase> cases = {
      // The read-only members refuse a write as SQL does.
      {u"ParameterizedSQL", kInvokePropertyPut, {Value(u"x")}, kErrWrongArguments},
      {u"Parameters", kInvokePropertyPut, {Value::Array({})}, kErrWrongArguments},
      {u"TableNames", kInvokePropertyPut, {Value::Array({})}, kErrWrongArguments},
      {u"SQL", kInvokePropertyPut, {Value(u"x")}, kErrWrongArguments},
      {u"Parameters", kInvokeMethod, {}, kErrNotSupported},
      {u"Strict", kInvokePropertyPutRef, {Value(true)}, kErrNotSupported},
      {u"Engine", kInvokePropertyGet, {Value(1)}, kErrWrongArguments},
      {u"Engine", kInvokePropertyPut, {}, kErrWrongArguments},
      {u"Engine", kInvokePropertyPut, {Value(u"sqlite")}, kErrTypeMismatch},
      {u"Strict", kInvokePropertyPut, {Value::Null()}, kErrTypeMismatch},
      {u"ParameterStyle", kInvokePropertyPut, {Value(3e9)}, kErrOverflow},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name) + " flags " + std::to_string(c.flags));
    clsOrbelinEx b = Filled();
    const clsOrbelinEx before = b;
    std::vector<Value> args = c.args;
    EXPECT_EQ(ErrorOf([&] { Invoke(b, ExId(c.name), c.flags, args); }), c.error);
    EXPECT_TRUE(StateAccess::Of(b) == StateAccess::Of(before));
  }
}

// The reads of the statement fail as SQL fails, with the member's own error.
TEST(InvokeEx, StrictErrorsPassThroughEveryRead) {
  clsOrbelinEx b;
  b.StatementType(TYPE_DELETE);
  b.AddTable(u"T");
  Call(b, u"Strict", kInvokePropertyPut, {Value(true)});
  for (const char16_t* read : {u"SQL", u"ParameterizedSQL", u"Parameters"}) {
    SCOPED_TRACE(ToUtf8(read));
    EXPECT_EQ(ErrorOf([&] { Call(b, read, kInvokePropertyGet); }), kErrNoCondition);
  }
}

// _clsOrbelin knows none of the new names or ids; _clsOrbelinEx knows all.
TEST(InvokeEx, TheTwoInterfaces) {
  for (const char16_t* name : {u"Engine", u"escapewildcards", u"NullComparisons", u"ParameterStyle",
                               u"ParameterizedSQL", u"PARAMETERS", u"TableNames", u"Strict"}) {
    SCOPED_TRACE(ToUtf8(name));
    EXPECT_EQ(GetMemberId(name), std::nullopt);
    ASSERT_TRUE(GetMemberId(kEx, name).has_value());
    clsOrbelin plain;
    EXPECT_EQ(ErrorOf([&] { Invoke(plain, *GetMemberId(kEx, name), kInvokePropertyGet, {}); }),
              kErrNotSupported);
  }
  EXPECT_EQ(GetMemberId(kEx, u"strict"), 0x68040007);
  EXPECT_EQ(GetMemberId(kEx, u"AddField"), 0x6003000A);
  EXPECT_EQ(GetMemberId(kEx, u"NoSuchMember"), std::nullopt);
  const DispId where = *GetMemberId(kEx, u"AddSimpleWhereClause");
  EXPECT_EQ(GetParameterId(kEx, where, u"op"), 3);
  EXPECT_EQ(GetParameterId(kEx, ExId(u"Engine"), u"NewValue"), 0);
  EXPECT_EQ(GetParameterId(kEx, ExId(u"Engine"), u"FieldName"), std::nullopt);
  EXPECT_EQ(GetParameterId(DispatchInterface::kClsOrbelin, ExId(u"Engine"), u"NewValue"),
            std::nullopt);
}

}  // namespace
}  // namespace orbelin
