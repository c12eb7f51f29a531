// Late-bound calls on clsOrbelin through _clsOrbelin: the member table says
// which members exist, their ids, kinds and parameters; this file holds only
// the handler of each row, bound to it by slot when the code compiles
// (member_binding.hpp). clsOrbelinEx reaches these rows too (dispatch_ex.cpp).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "automation/arguments.hpp"
#include "automation/handlers.hpp"
#include "automation/member_binding.hpp"
#include "base/text_util.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/internal/orbelin_library.hpp"

namespace orbelin {
namespace {

using automation::Arguments;
using automation::kClsOrbelinInterface;
using automation::MemberInfo;
using automation::MemberKind;
using K = MemberKind;

using B = clsOrbelin;
using namespace automation::handlers;

// One entry per row of the member table, in slot order; ids, parameters and
// their order come from the table. Arguments are read into locals first so
// that they are converted in their natural order, before the member runs.
constexpr automation::Handler<clsOrbelin> kHandlers[] = {
    {u"AddField", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       const auto field = a.Text(0);
       const auto table = a.Text(1);
       b.AddField(field, table);
       return {};
     }},
    {u"AddSimpleWhereClause", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       const auto field = a.Text(0);
       const Value& value = a.AsValue(1);
       const auto table = a.Text(2);
       auto op = a.Enum<CLAUSE_OPERATOR>(3);
       const auto logic = a.Enum<WHERE_CLAUSE_LOGIC>(4);
       // The member rewrites Op before it can fail, and the caller sees the
       // rewrite either way.
       const CLAUSE_OPERATOR given_op = op;
       try {
         b.AddSimpleWhereClause(field, value, table, &op, logic);
       } catch (...) {
         if (op != given_op) a.WriteBack(3, op);
         throw;
       }
       if (op != given_op) a.WriteBack(3, op);
       return {};
     }},
    {u"Reset", K::kMethod, Run<B, &B::Reset>},
    {u"StatementType", K::kPropertyGet, GetEnum<B, STATEMENT_TYPE, &B::StatementType>},
    {u"StatementType", K::kPropertyPut, PutEnum<B, STATEMENT_TYPE, &B::StatementType>},
    {u"AddOrderClause", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       const auto field = a.Text(0);
       const Value& desc = a.AsValue(1);
       const auto table = a.Text(2);
       b.AddOrderClause(field, desc, table);
       return {};
     }},
    {u"SQL", K::kPropertyGet, [](clsOrbelin& b, Arguments&) -> Value { return Value(b.SQL()); }},
    {u"AddComplexWhereClause", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       const auto clause = a.Text(0);
       const auto logic = a.Enum<WHERE_CLAUSE_LOGIC>(1);
       b.AddComplexWhereClause(clause, logic);
       return {};
     }},
    {u"AddTable", K::kMethod, RunWithText<B, &B::AddTable>},
    {u"SetupJoin", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       const auto table1 = a.Text(0);
       const auto field1 = a.Text(1);
       const auto table2 = a.Text(2);
       const auto field2 = a.Text(3);
       const auto op = a.Enum<CLAUSE_OPERATOR>(4);
       const auto join_type = a.Enum<JOIN_TYPE>(5);
       b.SetupJoin(table1, field1, table2, field2, op, join_type);
       return {};
     }},
    {u"ListAddFields", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       const Value& list = a.AsValue(0);
       const auto table = a.Text(1);
       b.ListAddFields(list, table);
       return {};
     }},
    {u"ListAddValues", K::kMethod, RunWithValue<B, &B::ListAddValues>},
    {u"AddFields", K::kMethod, RunWithAll<B, &B::AddFields>},
    {u"ComplexFromClause", K::kPropertyPut, RunWithText<B, &B::ComplexFromClause>},
    {u"ComplexFromClause", K::kPropertyGet, Get<B, std::u16string, &B::ComplexFromClause>},
    {u"TableCount", K::kPropertyGet, Get<B, std::int32_t, &B::TableCount>},
    {u"AddValues", K::kMethod, RunWithAll<B, &B::AddValues>},
    {u"AddValue", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.AddValue(a.AsValue(0));
       return {};
     }},
    {u"AutoQuote", K::kPropertyGet, Get<B, bool, &B::AutoQuote>},
    {u"AutoQuote", K::kPropertyPut, PutBoolean<B, &B::AutoQuote>},
    {u"AutoLike", K::kPropertyGet, Get<B, bool, &B::AutoLike>},
    {u"AutoLike", K::kPropertyPut, PutBoolean<B, &B::AutoLike>},
    {u"ClearFromClause", K::kMethod, Run<B, &B::ClearFromClause>},
    {u"ClearWhereClause", K::kMethod, Run<B, &B::ClearWhereClause>},
    {u"ClearOrderClause", K::kMethod, Run<B, &B::ClearOrderClause>},
    {u"ClearFields", K::kMethod, Run<B, &B::ClearFields>},
    {u"ClearValues", K::kMethod, Run<B, &B::ClearValues>},
    {u"JoinType", K::kPropertyGet, GetEnum<B, JOIN_TYPE, &B::JoinType>},
    {u"JoinType", K::kPropertyPut, PutEnum<B, JOIN_TYPE, &B::JoinType>},
    {u"SQLType", K::kPropertyGet, GetEnum<B, SQL_TYPE, &B::SQLType>},
    {u"SQLType", K::kPropertyPut, PutEnum<B, SQL_TYPE, &B::SQLType>},
    {u"AutoBracket", K::kPropertyGet, Get<B, bool, &B::AutoBracket>},
    {u"AutoBracket", K::kPropertyPut, PutBoolean<B, &B::AutoBracket>},
};

constexpr auto kBound = automation::BindInterface<clsOrbelin, kClsOrbelinInterface, kHandlers>();

}  // namespace

Value Invoke(clsOrbelin& target, DispId member, std::uint16_t flags, std::span<Value> args) {
  const auto* bound = automation::Resolve<kBound>(member, flags);
  if (bound == nullptr) automation::ThrowNotSupported();
  Arguments arguments(*bound->member, bound->arity, args);
  return bound->call(target, arguments);
}

}  // namespace orbelin
