// Late-bound dispatch of _clsOrbelin: every member reached by name and id
// with the effect of the direct call (on clsOrbelinEx too), the
// dispatch-level errors, omitted arguments, coercion and the write-back of Op.
#include "orbelin/dispatch.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "builder/builder_state.hpp"
#include "orbelin/internal/orbelin_library.hpp"
#include "render/state.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using internal::StateAccess;
using testing::ErrorOf;
using testing::Show;

DispId Id(std::u16string_view name) {
  auto id = GetMemberId(name);
  EXPECT_TRUE(id.has_value()) << ToUtf8(name);
  return id.value_or(-1);
}

Value Call(clsOrbelin& b, std::u16string_view name, std::uint16_t flags,
           std::vector<Value> args = {}) {
  return Invoke(b, Id(name), flags, args);
}

// A builder with something in every list, so that each member has an effect.
template <typename Builder = clsOrbelin>
Builder Filled() {
  Builder b;
  b.AddTable(u"T");
  b.AddField(u"F");
  b.AddValue(Value(1));
  b.AddComplexWhereClause(u"A = 1");
  b.AddOrderClause(u"F");
  return b;
}

struct MemberCase {
  const char16_t* name;
  std::uint16_t flags;
  std::vector<Value> args;
  std::function<void(clsOrbelin&)> direct;  // the same operation, called directly
};

// One or more cases per member of the interface: dispatched on one builder,
// called directly on another, and the two states must agree.
const std::vector<MemberCase>& MemberCases() {
  static const std::vector<MemberCase> cases = {
      {u"AddField",
       kInvokeMethod,
       {Value(u"Order Date"), Value(u"Sales")},
       [](clsOrbelin& b) { b.AddField(u"Order Date", u"Sales"); }},
      {u"AddField", kInvokeMethod, {Value(u"X")}, [](clsOrbelin& b) { b.AddField(u"X"); }},
      {u"AddSimpleWhereClause",
       kInvokeMethod,
       {Value(u"Name"), Value(u"Sm"), Value(u"C"), Value(CLAUSE_STARTWITH), Value(LOGIC_OR)},
       [](clsOrbelin& b) {
         b.AddSimpleWhereClause(u"Name", Value(u"Sm"), u"C", CLAUSE_STARTWITH, LOGIC_OR);
       }},
      {u"Reset", kInvokeMethod, {}, [](clsOrbelin& b) { b.Reset(); }},
      {u"StatementType",
       kInvokePropertyPut,
       {Value(TYPE_UPDATE)},
       [](clsOrbelin& b) { b.StatementType(TYPE_UPDATE); }},
      {u"AddOrderClause",
       kInvokeMethod,
       {Value(u"Age"), Value(true), Value(u"P")},
       [](clsOrbelin& b) { b.AddOrderClause(u"Age", Value(true), u"P"); }},
      {u"AddComplexWhereClause",
       kInvokeMethod,
       {Value(u"B = 2"), Value(LOGIC_OR)},
       [](clsOrbelin& b) { b.AddComplexWhereClause(u"B = 2", LOGIC_OR); }},
      {u"AddTable",
       kInvokeMethod,
       {Value(u"Orders")},
       [](clsOrbelin& b) { b.AddTable(u"Orders"); }},
      {u"SetupJoin",
       kInvokeMethod,
       {Value(u"A"), Value(u"ID"), Value(u"B"), Value(u"AID"), Value(CLAUSE_LESSTHAN),
        Value(LEFT_JOIN)},
       [](clsOrbelin& b) { b.SetupJoin(u"A", u"ID", u"B", u"AID", CLAUSE_LESSTHAN, LEFT_JOIN); }},
      {u"ListAddFields",
       kInvokeMethod,
       {Value::Array({Value(u"x"), Value(u"y")}), Value(u"T")},
       [](clsOrbelin& b) {
         b.ListAddFields(Value::Array({Value(u"x"), Value(u"y")}), u"T");
       }},
      {u"ListAddValues",
       kInvokeMethod,
       {Value::NewCollection({Value(2), Value(u"z")})},
       [](clsOrbelin& b) {
         b.ListAddValues(Value::NewCollection({Value(2), Value(u"z")}));
       }},
      {u"AddFields",
       kInvokeMethod,
       {Value(u"P"), Value(u"Q R"), Value(3)},
       [](clsOrbelin& b) {
         b.AddFields({Value(u"P"), Value(u"Q R"), Value(3)});
       }},
      {u"ComplexFromClause",
       kInvokePropertyPut,
       {Value(u"FROM X x")},
       [](clsOrbelin& b) { b.ComplexFromClause(u"FROM X x"); }},
      {u"AddValues",
       kInvokeMethod,
       {Value(u"a"), Value(2.5)},
       [](clsOrbelin& b) {
         b.AddValues({Value(u"a"), Value(2.5)});
       }},
      {u"AddValue",
       kInvokeMethod,
       {Value(u"O'Brien")},
       [](clsOrbelin& b) { b.AddValue(Value(u"O'Brien")); }},
      {u"AutoQuote", kInvokePropertyPut, {Value(false)}, [](clsOrbelin& b) { b.AutoQuote(false); }},
      {u"AutoLike", kInvokePropertyPut, {Value(false)}, [](clsOrbelin& b) { b.AutoLike(false); }},
      {u"ClearFromClause", kInvokeMethod, {}, [](clsOrbelin& b) { b.ClearFromClause(); }},
      {u"ClearWhereClause", kInvokeMethod, {}, [](clsOrbelin& b) { b.ClearWhereClause(); }},
      {u"ClearOrderClause", kInvokeMethod, {}, [](clsOrbelin& b) { b.ClearOrderClause(); }},
      {u"ClearFields", kInvokeMethod, {}, [](clsOrbelin& b) { b.ClearFields(); }},
      {u"ClearValues", kInvokeMethod, {}, [](clsOrbelin& b) { b.ClearValues(); }},
      {u"JoinType",
       kInvokePropertyPut,
       {Value(RIGHT_JOIN)},
       [](clsOrbelin& b) { b.JoinType(RIGHT_JOIN); }},
      {u"SQLType",
       kInvokePropertyPut,
       {Value(SQL_TYPE_ACCESS)},
       [](clsOrbelin& b) { b.SQLType(SQL_TYPE_ACCESS); }},
      {u"AutoBracket",
       kInvokePropertyPut,
       {Value(false)},
       [](clsOrbelin& b) { b.AutoBracket(false); }},
      // A read renders or reports and changes at most the last rendered text.
      {u"SQL", kInvokePropertyGet, {}, [](clsOrbelin& b) { b.SQL(); }},
      {u"StatementType", kInvokePropertyGet, {}, [](clsOrbelin&) {}},
      {u"ComplexFromClause", kInvokePropertyGet, {}, [](clsOrbelin&) {}},
      {u"TableCount", kInvokePropertyGet, {}, [](clsOrbelin&) {}},
      {u"AutoQuote", kInvokePropertyGet, {}, [](clsOrbelin&) {}},
      {u"AutoLike", kInvokePropertyGet, {}, [](clsOrbelin&) {}},
      {u"JoinType", kInvokePropertyGet, {}, [](clsOrbelin&) {}},
      {u"SQLType", kInvokePropertyGet, {}, [](clsOrbelin&) {}},
      {u"AutoBracket", kInvokePropertyGet, {}, [](clsOrbelin&) {}},
  };
  return cases;
}

// Builder is clsOrbelin, or clsOrbelinEx reached through _clsOrbelinEx,
// which has the same 33 members with the same ids.
template <typename Builder>
void ExpectEveryMemberActsAsItsDirectCall() {
  for (const MemberCase& c : MemberCases()) {
    SCOPED_TRACE(ToUtf8(c.name));
    Builder dispatched = Filled<Builder>();
    Builder direct = Filled<Builder>();
    std::vector<Value> args = c.args;
    EXPECT_EQ(ErrorOf([&] { Invoke(dispatched, Id(c.name), c.flags, args); }), 0);
    c.direct(direct);
    EXPECT_TRUE(StateAccess::Of(dispatched) == StateAccess::Of(direct));
    EXPECT_EQ(dispatched.SQL(), direct.SQL());
  }
}

TEST(Invoke, EveryMemberActsAsItsDirectCall) { ExpectEveryMemberActsAsItsDirectCall<clsOrbelin>(); }

TEST(Invoke, EveryMemberActsAsItsDirectCallOnClsOrbelinEx) {
  ExpectEveryMemberActsAsItsDirectCall<clsOrbelinEx>();
}

TEST(Invoke, EveryMemberOfTheTypeLibraryHasACase) {
  for (const auto& m : automation::kClsOrbelinInterface.members) {
    const std::uint16_t flag = m.kind == automation::MemberKind::kMethod ? kInvokeMethod
                               : m.kind == automation::MemberKind::kPropertyGet
                                   ? kInvokePropertyGet
                                   : kInvokePropertyPut;
    bool found = false;
    for (const MemberCase& c : MemberCases()) found |= c.name == m.name && c.flags == flag;
    EXPECT_TRUE(found) << ToUtf8(m.name);
  }
}

TEST(Invoke, PropertyReadsReturnTypedValues) {
  clsOrbelin b = Filled();
  b.SQLType(SQL_TYPE_ACCESS);
  b.JoinType(LEFT_JOIN);
  b.StatementType(TYPE_DELETE);
  b.AutoLike(false);
  EXPECT_EQ(Call(b, u"SQL", kInvokePropertyGet), Value(u"DELETE FROM T WHERE (A = 1)"));
  EXPECT_EQ(Call(b, u"TableCount", kInvokePropertyGet), Value(1));
  EXPECT_EQ(Call(b, u"StatementType", kInvokePropertyGet), Value(TYPE_DELETE));
  EXPECT_EQ(Call(b, u"SQLType", kInvokePropertyGet), Value(SQL_TYPE_ACCESS));
  EXPECT_EQ(Call(b, u"JoinType", kInvokePropertyGet), Value(LEFT_JOIN));
  EXPECT_EQ(Call(b, u"AutoLike", kInvokePropertyGet), Value(false));
  EXPECT_EQ(Call(b, u"AutoQuote", kInvokePropertyGet), Value(true));
  EXPECT_EQ(Call(b, u"AutoBracket", kInvokePropertyGet), Value(true));
  EXPECT_EQ(Call(b, u"ComplexFromClause", kInvokePropertyGet), Value(u""));
  // A method returns Empty; so does a write.
  EXPECT_EQ(Call(b, u"Reset", kInvokeMethod).kind(), kEmpty);
  EXPECT_EQ(Call(b, u"AutoLike", kInvokePropertyPut, {Value(true)}).kind(), kEmpty);
}

// A script reading "x = obj.Member" passes both flags; each member answers
// as what it is.
TEST(Invoke, CombinedFlagsPickTheMembersOwnKind) {
  clsOrbelin b;
  EXPECT_EQ(Call(b, u"TableCount", kInvokeMethod | kInvokePropertyGet), Value(0));
  EXPECT_EQ(Call(b, u"AddTable", kInvokeMethod | kInvokePropertyGet, {Value(u"T")}).kind(), kEmpty);
  EXPECT_EQ(b.SQL(), u"SELECT * FROM T");
}

TEST(GetMemberId, NamesInAnyCase) {
  EXPECT_EQ(GetMemberId(u"AddField"), 0x6003000A);
  EXPECT_EQ(GetMemberId(u"addfield"), 0x6003000A);
  EXPECT_EQ(GetMemberId(u"ADDSIMPLEWHERECLAUSE"), 0x6003000B);
  EXPECT_EQ(GetMemberId(u"sql"), 0x68030008);
  EXPECT_EQ(GetMemberId(u"autoBracket"), 0x68030000);
  EXPECT_EQ(GetMemberId(u"NoSuchMember"), std::nullopt);
  EXPECT_EQ(GetMemberId(u""), std::nullopt);
  EXPECT_EQ(GetMemberId(u"AddField "), std::nullopt);
  // Private operations of the builder are not reachable late-bound.
  EXPECT_EQ(GetMemberId(u"FormatName"), std::nullopt);
  EXPECT_EQ(GetMemberId(u"BuildSQL"), std::nullopt);
}

TEST(GetParameterId, PositionsInTheParameterList) {
  const DispId where = *GetMemberId(u"AddSimpleWhereClause");
  EXPECT_EQ(GetParameterId(where, u"FieldName"), 0);
  EXPECT_EQ(GetParameterId(where, u"value"), 1);
  EXPECT_EQ(GetParameterId(where, u"OP"), 3);
  EXPECT_EQ(GetParameterId(where, u"Logic"), 4);
  EXPECT_EQ(GetParameterId(where, u"JoinType"), std::nullopt);
  EXPECT_EQ(GetParameterId(*GetMemberId(u"SetupJoin"), u"jointype"), 5);
  EXPECT_EQ(GetParameterId(*GetMemberId(u"AddFields"), u"args"), 0);
  EXPECT_EQ(GetParameterId(*GetMemberId(u"Reset"), u"FieldName"), std::nullopt);
  EXPECT_EQ(GetParameterId(0x12345678, u"FieldName"), std::nullopt);
}

struct ErrorCase {
  const char16_t* name;
  std::uint16_t flags;
  std::vector<Value> args;
  std::int32_t error;
};

// Dispatch-level errors come before the member runs: nothing changes.
TEST(Invoke, DispatchErrorsChangeNothing) {
  const Value missing = Value::Missing();
  const std::vector<ErrorCase> cases = {
      // A member read as the wrong kind, or a write of what only reads.
      {u"SQL", kInvokeMethod, {}, kErrNotSupported},
      {u"Reset", kInvokePropertyGet, {}, kErrNotSupported},
      {u"AddTable", kInvokePropertyPut, {Value(u"T")}, kErrNotSupported},
      {u"AutoQuote", kInvokePropertyPutRef, {Value(true)}, kErrNotSupported},
      {u"AutoQuote", 0, {}, kErrNotSupported},
      {u"SQL", kInvokePropertyPut, {Value(u"x")}, kErrWrongArguments},
      {u"TableCount", kInvokePropertyPut, {Value(1)}, kErrWrongArguments},
      // Argument counts.
      {u"Reset", kInvokeMethod, {Value(1)}, kErrWrongArguments},
      {u"AddTable", kInvokeMethod, {}, kErrWrongArguments},
      {u"AddTable", kInvokeMethod, {Value(u"a"), missing}, kErrWrongArguments},
      {u"AddSimpleWhereClause", kInvokeMethod, {Value(u"a")}, kErrWrongArguments},
      {u"SetupJoin",
       kInvokeMethod,
       {Value(u"a"), Value(u"b"), Value(u"c"), Value(u"d"), Value(0), Value(1), Value(2)},
       kErrWrongArguments},
      {u"SQL", kInvokePropertyGet, {Value(1)}, kErrWrongArguments},
      {u"AutoQuote", kInvokePropertyPut, {}, kErrWrongArguments},
      {u"AutoQuote", kInvokePropertyPut, {Value(true), Value(true)}, kErrWrongArguments},
      // Required typed parameters omitted, and values that do not convert.
      {u"AddTable", kInvokeMethod, {missing}, kErrTypeMismatch},
      {u"AddField", kInvokeMethod, {missing, Value(u"T")}, kErrTypeMismatch},
      {u"AutoQuote", kInvokePropertyPut, {missing}, kErrTypeMismatch},
      {u"AddTable", kInvokeMethod, {Value::Null()}, kErrTypeMismatch},
      {u"AddTable", kInvokeMethod, {Value::Array({Value(u"T")})}, kErrTypeMismatch},
      {u"AddTable", kInvokeMethod, {Value::NewCollection()}, kErrTypeMismatch},
      {u"AddTable", kInvokeMethod, {Value::ErrorCode(5)}, kErrTypeMismatch},
      {u"AutoQuote", kInvokePropertyPut, {Value(u"maybe")}, kErrTypeMismatch},
      {u"AutoQuote", kInvokePropertyPut, {Value::Null()}, kErrTypeMismatch},
      {u"SQLType", kInvokePropertyPut, {Value(u"ansi")}, kErrTypeMismatch},
      {u"AddComplexWhereClause", kInvokeMethod, {Value(u"A"), Value::Null()}, kErrTypeMismatch},
      // The last argument fails to convert after the first ones did.
      {u"SetupJoin",
       kInvokeMethod,
       {Value(u"a"), Value(u"b"), Value(u"c"), Value(u"d"), Value(0), Value(u"left")},
       kErrTypeMismatch},
      {u"JoinType", kInvokePropertyPut, {Value(3e9)}, kErrOverflow},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(ToUtf8(c.name) + " flags " + std::to_string(c.flags));
    clsOrbelin b = Filled();
    const clsOrbelin before = b;
    std::vector<Value> args = c.args;
    try {
      Invoke(b, Id(c.name), c.flags, args);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.number(), c.error);
      EXPECT_EQ(e.description(), StandardDescription(c.error)) << Show(e.description());
    }
    EXPECT_TRUE(StateAccess::Of(b) == StateAccess::Of(before));
  }
}

TEST(Invoke, UnknownIdIs438) {
  clsOrbelin b;
  try {
    Invoke(b, 0x12345678, kInvokeMethod, {});
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 438);
    EXPECT_EQ(e.description(), u"Object doesn't support this property or method");
  }
}

TEST(Invoke, WrongArgumentsDescription) {
  clsOrbelin b;
  try {
    Call(b, u"Reset", kInvokeMethod, {Value(1)});
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.description(), u"Wrong number of arguments or invalid property assignment");
  }
}

// The member's own errors reach the caller unchanged.
TEST(Invoke, ComponentErrorsPassThrough) {
  clsOrbelin b;
  try {
    Call(b, u"AddValue", kInvokeMethod, {Value::Missing()});
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), 25020);
    EXPECT_EQ(e.description(), u"Invalid argument type");
  }
  EXPECT_EQ(ErrorOf([&] { Call(b, u"AddValue", kInvokeMethod, {Value::Null()}); }), 94);
  EXPECT_EQ(ErrorOf([&] { Call(b, u"ListAddValues", kInvokeMethod, {Value(u"x")}); }), 25010);
  EXPECT_EQ(ErrorOf([&] {
              Call(b, u"AddOrderClause", kInvokeMethod, {Value(u"A"), Value::Null()});
            }),
            94);
  b.StatementType(TYPE_INSERT);
  EXPECT_EQ(ErrorOf([&] { Call(b, u"SQL", kInvokePropertyGet); }), 9);
}

// Omitted optional arguments, left off or given as Missing, take the defaults.
TEST(Invoke, OmittedArgumentsTakeTheirDefaults) {
  const Value missing = Value::Missing();
  clsOrbelin dispatched;
  clsOrbelin direct;
  direct.JoinType(RIGHT_JOIN);
  dispatched.JoinType(RIGHT_JOIN);
  Call(dispatched, u"AddField", kInvokeMethod, {Value(u"A"), missing});
  Call(dispatched, u"AddSimpleWhereClause", kInvokeMethod, {Value(u"B"), Value(u"x")});
  Call(dispatched, u"AddSimpleWhereClause", kInvokeMethod,
       {Value(u"C"), Value(u"y"), missing, missing, missing});
  Call(dispatched, u"AddOrderClause", kInvokeMethod, {Value(u"D"), missing, Value(u"T")});
  Call(dispatched, u"AddOrderClause", kInvokeMethod, {Value(u"E")});
  Call(dispatched, u"AddComplexWhereClause", kInvokeMethod, {Value(u"F = 1"), missing});
  Call(dispatched, u"ListAddFields", kInvokeMethod, {Value::Array({Value(u"G")})});
  Call(dispatched, u"SetupJoin", kInvokeMethod,
       {Value(u"P"), Value(u"ID"), Value(u"Q"), Value(u"PID")});

  direct.AddField(u"A", u"");
  direct.AddSimpleWhereClause(u"B", Value(u"x"), u"", CLAUSE_EQUALS, LOGIC_AND);
  direct.AddSimpleWhereClause(u"C", Value(u"y"), u"", CLAUSE_EQUALS, LOGIC_AND);
  direct.AddOrderClause(u"D", Value(false), u"T");
  direct.AddOrderClause(u"E", Value(false), u"");
  direct.AddComplexWhereClause(u"F = 1", LOGIC_AND);
  direct.ListAddFields(Value::Array({Value(u"G")}), u"");
  direct.SetupJoin(u"P", u"ID", u"Q", u"PID", CLAUSE_EQUALS, kOmittedJoinType);
  EXPECT_TRUE(StateAccess::Of(dispatched) == StateAccess::Of(direct));
  EXPECT_EQ(dispatched.JoinType(), RIGHT_JOIN);
}

// Typed parameters take the value model's conversions.
TEST(Invoke, ArgumentsAreCoercedToTypedParameters) {
  clsOrbelin b;
  Call(b, u"AddTable", kInvokeMethod, {Value(2026)});
  Call(b, u"AddField", kInvokeMethod, {Value(1.5), Value(true)});
  Call(b, u"AddSimpleWhereClause", kInvokeMethod,
       {Value(u"N"), Value(u"S"), Value(), Value(u" 7 ")});
  Call(b, u"AddSimpleWhereClause", kInvokeMethod, {Value(u"M"), Value(2), Value(), Value(2.5)});
  Call(b, u"AutoQuote", kInvokePropertyPut, {Value(u"False")});
  Call(b, u"StatementType", kInvokePropertyPut, {Value(true)});
  EXPECT_EQ(b.AutoQuote(), false);
  EXPECT_EQ(b.StatementType(), -1);
  b.StatementType(TYPE_SELECT);
  EXPECT_EQ(b.SQL(), u"SELECT True.1.5 FROM 2026 WHERE (N LIKE 'S%') AND (M > 2)") << Show(b.SQL());
}

TEST(Invoke, ByReferenceArgumentsAreLookedThrough) {
  Value table(u"Orders");
  Value field(u"Order Date");
  Value desc(true);
  clsOrbelin b;
  Call(b, u"AddTable", kInvokeMethod, {Value::Ref(table)});
  Call(b, u"AddOrderClause", kInvokeMethod, {Value::Ref(field), Value::Ref(desc)});
  Call(b, u"AddFields", kInvokeMethod, {Value::Ref(field), Value::Ref(table)});
  EXPECT_EQ(b.SQL(), u"SELECT [Order Date], Orders FROM Orders ORDER BY [Order Date] DESC");
  // Only Op is ever written: the others keep their values.
  EXPECT_EQ(table, Value(u"Orders"));
  EXPECT_EQ(desc, Value(true));
}

TEST(Invoke, OpIsWrittenBackWhenTheCallChangesIt) {
  clsOrbelin b;
  b.AddTable(u"T");
  const DispId where = Id(u"AddSimpleWhereClause");

  Value op(CLAUSE_LIKE);
  std::vector<Value> args = {Value(u"Qty"), Value(5), Value(), Value::Ref(op)};
  Invoke(b, where, kInvokeMethod, args);
  EXPECT_EQ(op, Value(CLAUSE_EQUALS));

  // Unchanged: the caller's Value keeps its own kind.
  Value text_op(u"1");
  args = {Value(u"Name"), Value(u"x"), Value(), Value::Ref(text_op)};
  Invoke(b, where, kInvokeMethod, args);
  EXPECT_EQ(text_op, Value(u"1"));

  // Changed by a call that then fails.
  Value failing_op(u"1");
  args = {Value(u"Qty"), Value::Null(), Value(), Value::Ref(failing_op)};
  EXPECT_EQ(ErrorOf([&] { Invoke(b, where, kInvokeMethod, args); }), kErrInvalidUseOfNull);
  EXPECT_EQ(failing_op, Value(CLAUSE_EQUALS));

  // A reference to a reference reaches the final Value.
  Value inner(CLAUSE_LIKE);
  Value outer = Value::Ref(inner);
  args = {Value(u"Qty"), Value(5), Value(), Value::Ref(outer)};
  Invoke(b, where, kInvokeMethod, args);
  EXPECT_EQ(inner, Value(CLAUSE_EQUALS));

  // An Op given by value is not written.
  args = {Value(u"Qty"), Value(5), Value(), Value(CLAUSE_LIKE)};
  Invoke(b, where, kInvokeMethod, args);
  EXPECT_EQ(args[3], Value(CLAUSE_LIKE));

  // Neither is Logic, nor the Op of SetupJoin.
  Value logic(u"1");
  Value join_op(42);
  args = {Value(u"Qty"), Value(5), Value(), Value(CLAUSE_LIKE), Value::Ref(logic)};
  Invoke(b, where, kInvokeMethod, args);
  EXPECT_EQ(logic, Value(u"1"));
  args = {Value(u"A"), Value(u"ID"), Value(u"B"), Value(u"AID"), Value::Ref(join_op)};
  Invoke(b, Id(u"SetupJoin"), kInvokeMethod, args);
  EXPECT_EQ(join_op, Value(42));
  EXPECT_EQ(b.SQL(),
            u"SELECT * FROM A JOIN B ON A.ID = B.AID WHERE (Qty = 5) AND (Name LIKE '%x%') "
            u"AND (Qty = 5) AND (Qty = 5) OR (Qty = 5)")
      << Show(b.SQL());
}

// A required Value parameter passes an omitted argument on, as a script
// engine does; parameter arrays take omitted arguments as they are.
TEST(Invoke, OmittedValueArgumentsReachTheMember) {
  clsOrbelin b;
  EXPECT_EQ(ErrorOf([&] {
              Call(b, u"AddSimpleWhereClause", kInvokeMethod, {Value(u"A"), Value::Missing()});
            }),
            kErrInvalidArgumentType);
  EXPECT_EQ(ErrorOf([&] { Call(b, u"ListAddFields", kInvokeMethod, {Value::Missing()}); }),
            kErrListRequired);
  EXPECT_EQ(ErrorOf([&] {
              Call(b, u"AddFields", kInvokeMethod, {Value(u"A"), Value::Missing(), Value(u"C")});
            }),
            kErrInvalidArgumentType);
  b.AddTable(u"T");
  EXPECT_EQ(b.SQL(), u"SELECT A FROM T");
  Call(b, u"AddFields", kInvokeMethod);
  Call(b, u"AddValues", kInvokeMethod);
  EXPECT_EQ(b.SQL(), u"SELECT A FROM T");
}

}  // namespace
}  // namespace orbelin
