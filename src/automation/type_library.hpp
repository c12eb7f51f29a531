// The type library of the component as data: the one source of truth for the
// late-bound dispatch, the host, the Windows server's IDL and its tests.
// The GUIDs are fixed for ever; never change one.
#ifndef ORBELIN_AUTOMATION_TYPE_LIBRARY_HPP_
#define ORBELIN_AUTOMATION_TYPE_LIBRARY_HPP_

#include <cstdint>
#include <span>
#include <string_view>

namespace orbelin::automation {

enum class MemberKind { kMethod, kPropertyGet, kPropertyPut };

// How a parameter or result travels: a text (BSTR), a variant Value, a
// Boolean, a plain 32-bit integer, or one of the five enumerations (a 32-bit
// integer that names its enumeration).
enum class ParamType { kText, kValue, kBoolean, kInt32, kEnum };

struct ParamInfo {
  std::u16string_view name;
  ParamType type;
  std::u16string_view enum_name;  // for kEnum: JOIN_TYPE, CLAUSE_OPERATOR, ...
  bool by_ref = false;
  bool optional = false;
  // An optional parameter with a stated default. Optional texts have none
  // stated: an omitted one is "". Omitted optional enums without a default
  // (JoinType of SetupJoin) arrive as 0.
  bool has_default = false;
  std::int32_t default_value = 0;  // Boolean defaults: 0 false, -1 true
  bool param_array = false;        // takes every trailing argument
};

struct MemberInfo {
  int slot;  // 1-based position after the seven IDispatch members
  std::u16string_view name;
  MemberKind kind;
  std::int32_t dispid;
  std::span<const ParamInfo> params;  // for a property write: the value written
  // The result of a property read (kind kPropertyGet).
  ParamType result_type = ParamType::kInt32;
  std::u16string_view result_enum;
};

struct EnumMemberInfo {
  std::u16string_view name;
  std::int32_t value;
};

struct EnumInfo {
  std::u16string_view name;
  std::u16string_view guid;
  std::span<const EnumMemberInfo> members;
};

struct TypeLibraryInfo {
  std::u16string_view name;  // Orbelin
  std::uint16_t major_version;
  std::uint16_t minor_version;
  std::uint32_t lcid;
  std::u16string_view library_guid;
  std::u16string_view interface_name;  // _clsOrbelin
  std::u16string_view interface_guid;
  std::u16string_view class_name;  // clsOrbelin
  std::u16string_view class_guid;
  std::u16string_view prog_id;          // Orbelin.clsOrbelin
  std::span<const MemberInfo> members;  // in slot order
  std::span<const EnumInfo> enums;
};

// The component's type library.
const TypeLibraryInfo& TypeLibrary() noexcept;

}  // namespace orbelin::automation

#endif  // ORBELIN_AUTOMATION_TYPE_LIBRARY_HPP_
