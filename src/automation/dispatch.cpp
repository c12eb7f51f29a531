// Late-bound calls on clsOrbelin: the member table says which members exist,
// their ids, kinds and parameters; this file holds only the handler of each
// row, bound to it by slot when the code compiles (member_binding.hpp).
#include <cstddef>
#include <cstdint>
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

// One entry per row of the member table, in slot order; ids, parameters and
// their order come from the table. Arguments are read into locals first so that they
// are converted in their natural order, before the member runs.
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
    {u"Reset", K::kMethod,
     [](clsOrbelin& b, Arguments&) -> Value {
       b.Reset();
       return {};
     }},
    {u"StatementType", K::kPropertyGet,
     [](clsOrbelin& b, Arguments&) -> Value { return Value(std::int32_t{b.StatementType()}); }},
    {u"StatementType", K::kPropertyPut,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.StatementType(a.Enum<STATEMENT_TYPE>(0));
       return {};
     }},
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
    {u"AddTable", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.AddTable(a.Text(0));
       return {};
     }},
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
    {u"ListAddValues", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.ListAddValues(a.AsValue(0));
       return {};
     }},
    {u"AddFields", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.AddFields(a.All());
       return {};
     }},
    {u"ComplexFromClause", K::kPropertyPut,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.ComplexFromClause(a.Text(0));
       return {};
     }},
    {u"ComplexFromClause", K::kPropertyGet,
     [](clsOrbelin& b, Arguments&) -> Value { return Value(b.ComplexFromClause()); }},
    {u"TableCount", K::kPropertyGet,
     [](clsOrbelin& b, Arguments&) -> Value { return Value(b.TableCount()); }},
    {u"AddValues", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.AddValues(a.All());
       return {};
     }},
    {u"AddValue", K::kMethod,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.AddValue(a.AsValue(0));
       return {};
     }},
    {u"AutoQuote", K::kPropertyGet,
     [](clsOrbelin& b, Arguments&) -> Value { return Value(b.AutoQuote()); }},
    {u"AutoQuote", K::kPropertyPut,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.AutoQuote(a.Boolean(0));
       return {};
     }},
    {u"AutoLike", K::kPropertyGet,
     [](clsOrbelin& b, Arguments&) -> Value { return Value(b.AutoLike()); }},
    {u"AutoLike", K::kPropertyPut,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.AutoLike(a.Boolean(0));
       return {};
     }},
    {u"ClearFromClause", K::kMethod,
     [](clsOrbelin& b, Arguments&) -> Value {
       b.ClearFromClause();
       return {};
     }},
    {u"ClearWhereClause", K::kMethod,
     [](clsOrbelin& b, Arguments&) -> Value {
       b.ClearWhereClause();
       return {};
     }},
    {u"ClearOrderClause", K::kMethod,
     [](clsOrbelin& b, Arguments&) -> Value {
       b.ClearOrderClause();
       return {};
     }},
    {u"ClearFields", K::kMethod,
     [](clsOrbelin& b, Arguments&) -> Value {
       b.ClearFields();
       return {};
     }},
    {u"ClearValues", K::kMethod,
     [](clsOrbelin& b, Arguments&) -> Value {
       b.ClearValues();
       return {};
     }},
    {u"JoinType", K::kPropertyGet,
     [](clsOrbelin& b, Arguments&) -> Value { return Value(std::int32_t{b.JoinType()}); }},
    {u"JoinType", K::kPropertyPut,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.JoinType(a.Enum<JOIN_TYPE>(0));
       return {};
     }},
    {u"SQLType", K::kPropertyGet,
     [](clsOrbelin& b, Arguments&) -> Value { return Value(std::int32_t{b.SQLType()}); }},
    {u"SQLType", K::kPropertyPut,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.SQLType(a.Enum<SQL_TYPE>(0));
       return {};
     }},
    {u"AutoBracket", K::kPropertyGet,
     [](clsOrbelin& b, Arguments&) -> Value { return Value(b.AutoBracket()); }},
    {u"AutoBracket", K::kPropertyPut,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.AutoBracket(a.Boolean(0));
       return {};
     }},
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
