// Members and their parameters found by name in an interface's member
// table (GetIDsOfNames), a derived interface's base rows included.
#include <cstddef>
#include <optional>
#include <string_view>

#include "base/text_util.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/internal/orbelin_ex_library.hpp"
#include "orbelin/internal/orbelin_library.hpp"

namespace orbelin {
namespace {

using automation::InterfaceInfo;
using automation::MemberInfo;
using automation::MemberKind;

const InterfaceInfo& Described(DispatchInterface of) noexcept {
  return of == DispatchInterface::kClsOrbelinEx ? automation::kClsOrbelinExInterface
                                                : automation::kClsOrbelinInterface;
}

}  // namespace

std::optional<DispId> GetMemberId(DispatchInterface of, std::u16string_view name) noexcept {
  std::optional<DispId> id;
  automation::ForEachMember(Described(of), [&](const MemberInfo& m) {
    if (!id && internal::EqualsNoCase(m.name, name)) id = m.dispid;
  });
  return id;
}

std::optional<DispId> GetParameterId(DispatchInterface of, DispId member,
                                     std::u16string_view name) noexcept {
  std::optional<DispId> id;
  automation::ForEachMember(Described(of), [&](const MemberInfo& m) {
    if (id || m.dispid != member || m.kind == MemberKind::kPropertyGet) return;
    for (std::size_t i = 0; i < m.params.size(); ++i) {
      if (internal::EqualsNoCase(m.params[i].name, name)) id = static_cast<DispId>(i);
    }
  });
  return id;
}

std::optional<DispId> GetMemberId(std::u16string_view name) noexcept {
  return GetMemberId(DispatchInterface::kClsOrbelin, name);
}

std::optional<DispId> GetParameterId(DispId member, std::u16string_view name) noexcept {
  return GetParameterId(DispatchInterface::kClsOrbelin, member, name);
}

}  // namespace orbelin
