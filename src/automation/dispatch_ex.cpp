// Late-bound calls on clsOrbelinEx through _clsOrbelinEx: the handlers of
// the interface's own rows, bound by slot like those of _clsOrbelin
// (member_binding.hpp). Every other id goes on to _clsOrbelin's rows, which
// act on the clsOrbelin core of the instance.
#include <cstdint>
#include <span>
#include <string>

#include "automation/arguments.hpp"
#include "automation/handlers.hpp"
#include "automation/member_binding.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/internal/orbelin_ex_library.hpp"

namespace orbelin {
namespace {

using automation::Arguments;
using automation::kClsOrbelinExInterface;
using K = automation::MemberKind;

using X = clsOrbelinEx;
using namespace automation::handlers;

// One entry per own row of _clsOrbelinEx, in slot order.
constexpr automation::Handler<clsOrbelinEx> kHandlers[] = {
    {u"Engine", K::kPropertyGet, GetEnum<X, ENGINE_TYPE, &X::Engine>},
    {u"Engine", K::kPropertyPut, PutEnum<X, ENGINE_TYPE, &X::Engine>},
    {u"EscapeWildcards", K::kPropertyGet, Get<X, bool, &X::EscapeWildcards>},
    {u"EscapeWildcards", K::kPropertyPut, PutBoolean<X, &X::EscapeWildcards>},
    {u"NullComparisons", K::kPropertyGet, Get<X, bool, &X::NullComparisons>},
    {u"NullComparisons", K::kPropertyPut, PutBoolean<X, &X::NullComparisons>},
    {u"ParameterStyle", K::kPropertyGet, GetEnum<X, PARAMETER_STYLE, &X::ParameterStyle>},
    {u"ParameterStyle", K::kPropertyPut, PutEnum<X, PARAMETER_STYLE, &X::ParameterStyle>},
    {u"ParameterizedSQL", K::kPropertyGet, Get<X, std::u16string, &X::ParameterizedSQL>},
    {u"Parameters", K::kPropertyGet, Get<X, Value, &X::Parameters>},
    {u"TableNames", K::kPropertyGet, Get<X, Value, &X::TableNames>},
    {u"Strict", K::kPropertyGet, Get<X, bool, &X::Strict>},
    {u"Strict", K::kPropertyPut, PutBoolean<X, &X::Strict>},
};

constexpr auto kBound =
    automation::BindInterface<clsOrbelinEx, kClsOrbelinExInterface, kHandlers>();

// Out of line, so that the calls that go on to _clsOrbelin's rows (most of
// them) pass through Invoke with one look at the index, without the frame
// a call of an own row needs.
[[gnu::noinline]] Value InvokeOwn(clsOrbelinEx& target, DispId member, std::uint16_t flags,
                                  std::span<Value> args) {
  const auto* bound = automation::Resolve<kBound>(member, flags);
  Arguments arguments(*bound->member, bound->arity, args);
  return bound->call(target, arguments);
}

}  // namespace

Value Invoke(clsOrbelinEx& target, DispId member, std::uint16_t flags, std::span<Value> args) {
  if (automation::HasId<kBound>(member)) return InvokeOwn(target, member, flags, args);
  return Invoke(static_cast<clsOrbelin&>(target), member, flags, args);
}

}  // namespace orbelin
