// Late-bound calls on clsOrbelin: the member table says which members exist,
// their ids, kinds and parameters; this file holds only the handler of each
// row, bound to it by slot when the code compiles (member_binding.hpp).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "automation/arguments.hpp"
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

// The handlers that only pass one converted argument on, or read one value.
// A pointer to an overloaded member (a property's read and write) takes the
// overload whose type the template parameter names.
template <void (clsOrbelin::*kMember)()>
Value Run(clsOrbelin& b, Arguments&) {
  (b.*kMember)();
  return {};
}
template <void (clsOrbelin::*kMember)(std::u16string_view)>
Value RunWithText(clsOrbelin& b, Arguments& a) {
  (b.*kMember)(a.Text(0));
  return {};
}
template <void (clsOrbelin::*kMember)(const Value&)>
Value RunWithValue(clsOrbelin& b, Arguments& a) {
  (b.*kMember)(a.AsValue(0));
  return {};
}
template <void (clsOrbelin::*kMember)(std::span<const Value>)>
Value RunWithAll(clsOrbelin& b, Arguments& a) {
  (b.*kMember)(a.All());
  return {};
}
template <void (clsOrbelin::*kMember)(bool)>
Value PutBoolean(clsOrbelin& b, Arguments& a) {
  (b.*kMember)(a.Boolean(0));
  return {};
}
template <typename Enumeration, void (clsOrbelin::*kMember)(Enumeration)>
Value PutEnum(clsOrbelin& b, Arguments& a) {
  (b.*kMember)(a.Enum<Enumeration>(0));
  return {};
}
template <typename Result, Result (clsOrbelin::*kMember)() const>
Value Get(clsOrbelin& b, Arguments&) {
  return Value((b.*kMember)());
}
template <typename Enumeration, Enumeration (clsOrbelin::*kMember)() const>
Value GetEnum(clsOrbelin& b, Arguments&) {
  return Value(std::int32_t{(b.*kMember)()});
}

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
    {u"Reset", K::kMethod, Run<&clsOrbelin::Reset>},
    {u"StatementType", K::kPropertyGet, GetEnum<STATEMENT_TYPE, &clsOrbelin::StatementType>},
    {u"StatementType", K::kPropertyPut, PutEnum<STATEMENT_TYPE, &clsOrbelin::StatementType>},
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
    {u"AddTable", K::kMethod, RunWithText<&clsOrbelin::AddTable>},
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
    {u"ListAddValues", K::kMethod, RunWithValue<&clsOrbelin::ListAddValues>},
    {u"AddFields", K::kMethod, RunWithAll<&clsOrbelin::AddFields>},
    {u"ComplexFromClause", K::kPropertyPut, RunWithText<&clsOrbelin::ComplexFromClause>},
    {u"ComplexFromClause", K::kPropertyGet, Get<std::u16string, &clsOrbelin::ComplexFromClause>},
    {u"TableCount", K::kPropertyGet, Get<std::int32_t, &clsOrbelin::TableCount>},
    {u"AddValues", K::kMethod, RunWithAll<&clsOrbelin::AddValues>},
    {u"AddValue", K::kMethod, RunWithValue<&clsOrbelin::AddValue>},
    {u"AutoQuote", K::kPropertyGet, Get<bool, &clsOrbelin::AutoQuote>},
    {u"AutoQuote", K::kPropertyPut, PutBoolean<&clsOrbelin::AutoQuote>},
    {u"AutoLike", K::kPropertyGet, Get<bool, &clsOrbelin::AutoLike>},
    {u"AutoLike", K::kPropertyPut, PutBoolean<&clsOrbelin::AutoLike>},
    {u"ClearFromClause", K::kMethod, Run<&clsOrbelin::ClearFromClause>},
    {u"ClearWhereClause", K::kMethod, Run<&clsOrbelin::ClearWhereClause>},
    {u"ClearOrderClause", K::kMethod, Run<&clsOrbelin::ClearOrderClause>},
    {u"ClearFields", K::kMethod, Run<&clsOrbelin::ClearFields>},
    {u"ClearValues", K::kMethod, Run<&clsOrbelin::ClearValues>},
    {u"JoinType", K::kPropertyGet, GetEnum<JOIN_TYPE, &clsOrbelin::JoinType>},
    {u"JoinType", K::kPropertyPut, PutEnum<JOIN_TYPE, &clsOrbelin::JoinType>},
    {u"SQLType", K::kPropertyGet, GetEnum<SQL_TYPE, &clsOrbelin::SQLType>},
    {u"SQLType", K::kPropertyPut, PutEnum<SQL_TYPE, &clsOrbelin::SQLType>},
    {u"AutoBracket", K::kPropertyGet, Get<bool, &clsOrbelin::AutoBracket>},
    {u"AutoBracket", K::kPropertyPut, PutBoolean<&clsOrbelin::AutoBracket>},
};

constexpr auto kBound = automation::BindInterface<clsOrbelin, kClsOrbelinInterface, kHandlers>();

}  // namespace

std::optional<DispId> GetMemberId(std::u16string_view name) noexcept {
  std::optional<DispId> id;
  automation::ForEachMember(kClsOrbelinInterface, [&](const MemberInfo& m) {
    if (!id && internal::EqualsNoCase(m.name, name)) id = m.dispid;
  });
  return id;
}

std::optional<DispId> GetParameterId(DispId member, std::u16string_view name) noexcept {
  std::optional<DispId> id;
  automation::ForEachMember(kClsOrbelinInterface, [&](const MemberInfo& m) {
    if (id || m.dispid != member || m.kind == MemberKind::kPropertyGet) return;
    for (std::size_t i = 0; i < m.params.size(); ++i) {
      if (internal::EqualsNoCase(m.params[i].name, name)) id = static_cast<DispId>(i);
    }
  });
  return id;
}

Value Invoke(clsOrbelin& target, DispId member, std::uint16_t flags, std::span<Value> args) {
  const auto* bound = automation::Resolve<kBound>(member, flags);
  if (bound == nullptr) automation::ThrowNotSupported();
  Arguments arguments(*bound->member, bound->arity, args);
  return bound->call(target, arguments);
}

}  // namespace orbelin
