// Late-bound calls on clsOrbelin, driven by the member table of the type
// library: the table says which members exist, their ids, kinds and
// parameters; this file holds only the one line per member that calls it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "automation/type_library.hpp"
#include "base/text_util.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/error.hpp"

namespace orbelin {
namespace {

using automation::MemberInfo;
using automation::MemberKind;
using automation::ParamInfo;
using automation::ParamType;
using automation::TypeLibrary;

// SetupJoin has the longest parameter list.
constexpr std::size_t kMaxParams = 6;

// The errors an automation client reports for a faulty call.
[[noreturn]] void ThrowNotSupported() { throw Error::FromNumber(kErrNotSupported); }
[[noreturn]] void ThrowWrongArguments() { throw Error::FromNumber(kErrWrongArguments); }
[[noreturn]] void ThrowTypeMismatch() { throw Error::FromNumber(kErrTypeMismatch); }

bool IsMissing(const Value& v) noexcept {
  return v.kind() == kErrorCode && v.error_code() == kParamNotFound;
}

std::uint16_t FlagOf(MemberKind kind) noexcept {
  switch (kind) {
    case MemberKind::kMethod:
      return kInvokeMethod;
    case MemberKind::kPropertyGet:
      return kInvokePropertyGet;
    case MemberKind::kPropertyPut:
      return kInvokePropertyPut;
  }
  return 0;
}

// Runs a conversion of an argument to a typed parameter. A value that has no
// such form is a type mismatch at this level, a null included (the
// conversions themselves call that "invalid use of Null"); an overflow stays.
template <typename Convert>
auto Coerce(Convert convert) {
  try {
    return convert();
  } catch (const Error& e) {
    if (e.number() == kErrTypeMismatch || e.number() == kErrInvalidUseOfNull) ThrowTypeMismatch();
    throw;
  }
}

// How many arguments a member takes: from required to most, any number for
// a parameter array.
struct Arity {
  std::size_t required = 0;
  std::size_t most = 0;
};

Arity ArityOf(const MemberInfo& member) noexcept {
  const auto params = member.params;
  if (!params.empty() && params.back().param_array) return {0, SIZE_MAX};
  Arity arity{0, params.size()};
  while (arity.required < params.size() && !params[arity.required].optional) ++arity.required;
  return arity;
}

// The arguments of one call, checked against the member's parameter list and
// handed out as the typed values its parameters take.
class Arguments {
 public:
  Arguments(const MemberInfo& member, Arity arity, std::span<Value> args)
      : params_(member.params), args_(args) {
    if (args_.size() > arity.most || args_.size() < arity.required) ThrowWrongArguments();
  }

  // The text parameter at i: "" when omitted and optional.
  std::u16string_view Text(std::size_t i) {
    const Value* v = Given(i);
    if (v == nullptr) return {};
    if (v->kind() == kText) return v->text();
    // Sized once and never again, so the texts handed out stay where they are.
    if (texts_.empty()) texts_.resize(kMaxParams);
    texts_[i] = Coerce([v] { return ToText(*v); });
    return texts_[i];
  }

  bool Boolean(std::size_t i) {
    const Value* v = Given(i);
    if (v == nullptr) return params_[i].default_value != 0;
    if (v->kind() == kBoolean) return v->boolean();
    return Coerce([v] { return ToBoolean(*v); });
  }

  // An enumeration or 32-bit integer parameter: its default when omitted.
  std::int32_t Number(std::size_t i) {
    const Value* v = Given(i);
    if (v == nullptr) return params_[i].default_value;
    if (v->kind() == kInt32) return static_cast<std::int32_t>(v->integer());
    return Coerce([v] { return ToInt32(*v); });
  }

  // A Value parameter: an omitted optional one is its default (a Boolean, the
  // only kind of default a Value parameter has); a required one receives the
  // omitted-argument Value as it came.
  const Value& AsValue(std::size_t i) const {
    static const Value kMissing = Value::Missing();
    static const Value kFalse(false);
    static const Value kTrue(true);
    const Value& v = i < args_.size() ? args_[i].deref() : kMissing;
    if (IsMissing(v) && params_[i].optional) return params_[i].default_value != 0 ? kTrue : kFalse;
    return v;
  }

  std::span<const Value> All() const noexcept { return args_; }

  // Writes n back into the caller's Value when argument i came by reference.
  void WriteBack(std::size_t i, std::int32_t n) noexcept {
    if (i < args_.size() && args_[i].is_ref()) args_[i].deref() = Value(n);
  }

 private:
  // The argument at i, looked through; nullptr when it is omitted. A required
  // typed parameter cannot be omitted: 13.
  const Value* Given(std::size_t i) const {
    if (i < args_.size()) {
      const Value& v = args_[i].deref();
      if (!IsMissing(v)) return &v;
    }
    if (!params_[i].optional) ThrowTypeMismatch();
    return nullptr;
  }

  std::span<const ParamInfo> params_;
  std::span<Value> args_;
  // The texts converted from arguments that are not texts; most calls have
  // none, so the list is made only when one is needed.
  std::vector<std::u16string> texts_;
};

using Call = Value (*)(clsOrbelin&, Arguments&);

struct Handler {
  std::u16string_view name;
  MemberKind kind;
  Call call;
};

using K = MemberKind;

// One entry per member of the interface; ids, parameters and their order come
// from the type library. Arguments are read into locals first so that they
// are converted in their natural order, before the member runs.
const Handler kHandlers[] = {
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
       std::int32_t op = a.Number(3);
       const std::int32_t logic = a.Number(4);
       // The member rewrites Op before it can fail, and the caller sees the
       // rewrite either way.
       const std::int32_t given_op = op;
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
     [](clsOrbelin& b, Arguments&) -> Value { return Value(b.StatementType()); }},
    {u"StatementType", K::kPropertyPut,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.StatementType(a.Number(0));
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
       const std::int32_t logic = a.Number(1);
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
       const std::int32_t op = a.Number(4);
       const std::int32_t join_type = a.Number(5);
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
     [](clsOrbelin& b, Arguments&) -> Value { return Value(b.JoinType()); }},
    {u"JoinType", K::kPropertyPut,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.JoinType(a.Number(0));
       return {};
     }},
    {u"SQLType", K::kPropertyGet,
     [](clsOrbelin& b, Arguments&) -> Value { return Value(b.SQLType()); }},
    {u"SQLType", K::kPropertyPut,
     [](clsOrbelin& b, Arguments& a) -> Value {
       b.SQLType(a.Number(0));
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

// The handler of each member of the type library. A member without a
// handler, or with more parameters than Arguments holds, would be a fault of
// this file; calls to it fail with 438.
struct Bound {
  const MemberInfo* member;
  Call call;
  Arity arity;
};

// The members of each dispatch id, in slot order: a property has two, one to
// read and one to write.
using BoundIds = std::unordered_map<DispId, std::vector<Bound>>;

const BoundIds& BoundMembers() {
  static const BoundIds bound = [] {
    BoundIds result;
    for (const MemberInfo& m : TypeLibrary().members) {
      Call call = nullptr;
      for (const Handler& h : kHandlers) {
        if (h.kind == m.kind && h.name == m.name && m.params.size() <= kMaxParams) call = h.call;
      }
      result[m.dispid].push_back({&m, call, ArityOf(m)});
    }
    return result;
  }();
  return bound;
}

// The member with this id whose kind is among flags.
const Bound& Resolve(DispId id, std::uint16_t flags) {
  const auto& bound = BoundMembers();
  const auto members = bound.find(id);
  if (members == bound.end()) ThrowNotSupported();
  bool readable = false;
  for (const Bound& b : members->second) {
    if ((flags & FlagOf(b.member->kind)) != 0 && b.call != nullptr) return b;
    if (b.member->kind == MemberKind::kPropertyGet) readable = true;
  }
  // A property that can only be read rejects a write as an invalid
  // assignment, as automation clients report it.
  if (readable && (flags & kInvokePropertyPut) != 0) ThrowWrongArguments();
  ThrowNotSupported();
}

}  // namespace

std::optional<DispId> GetMemberId(std::u16string_view name) noexcept {
  for (const MemberInfo& m : TypeLibrary().members) {
    if (internal::EqualsNoCase(m.name, name)) return m.dispid;
  }
  return std::nullopt;
}

std::optional<DispId> GetParameterId(DispId member, std::u16string_view name) noexcept {
  for (const MemberInfo& m : TypeLibrary().members) {
    if (m.dispid != member || m.kind == MemberKind::kPropertyGet) continue;
    for (std::size_t i = 0; i < m.params.size(); ++i) {
      if (internal::EqualsNoCase(m.params[i].name, name)) return static_cast<DispId>(i);
    }
  }
  return std::nullopt;
}

Value Invoke(clsOrbelin& target, DispId member, std::uint16_t flags, std::span<Value> args) {
  const Bound& bound = Resolve(member, flags);
  Arguments arguments(*bound.member, bound.arity, args);
  return bound.call(target, arguments);
}

}  // namespace orbelin
