// The records that describe a type library as data: libraries, the
// interfaces and classes they hold, members, parameters and enumerations.
// Internal to Orbelin: the late-bound dispatch, the class factory, the
// command-line host, the Windows server and the IDL generator read them; they
// are no part of the C++ API and may change with any release.
//
// The records are constexpr, so code that binds to a member row (dispatch)
// can check the binding when it compiles. The data of each library is in a
// header of its own (orbelin_library.hpp).
//
// A derived interface is declared with its base and only its own members,
// whose slots continue after the base's; the base's rows are not repeated:
//
//   inline constexpr EnumInfo kExEnums[] = {{u"ENGINE_TYPE", u"<GUID>", u"...", kEngines}};
//   inline constexpr MemberInfo kExMembers[] = {
//       rows::Get(34, u"Engine", 0x68040000, u"Database the text is for", ParamType::kEnum,
//                 FindEnum(kExEnums, u"ENGINE_TYPE")),
//       ...};
//   inline constexpr InterfaceInfo kClsOrbelinExInterface = {
//       u"_clsOrbelinEx", u"<GUID>", u"...", &kClsOrbelinInterface, kExMembers};
//   inline constexpr const TypeLibraryInfo* kExImports[] = {&kOrbelinLibrary};
//   inline constexpr TypeLibraryInfo kOrbelinExLibrary = {u"OrbelinEx", 1, 0, 1033, u"<GUID>",
//       u"...", kExImports, kExEnums, kExInterfaces, kExClasses};
//
// and listed in libraries.hpp. The IDL generator then writes
// importlib("Orbelin.tlb") and "interface _clsOrbelinEx : _clsOrbelin" with
// the new members only; dispatch binds handlers to the new rows the same way
// (member_binding.hpp) and falls back to the base's rows for the others.
// Threads: constant tables, shared freely.
#ifndef ORBELIN_INTERNAL_TYPE_LIBRARY_HPP_
#define ORBELIN_INTERNAL_TYPE_LIBRARY_HPP_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace orbelin::automation {

enum class MemberKind { kMethod, kPropertyGet, kPropertyPut };

// How a parameter or result travels: a text (BSTR), a variant Value, a
// Boolean, a plain 32-bit integer, or an enumeration (a 32-bit integer that
// names its enumeration).
enum class ParamType { kText, kValue, kBoolean, kInt32, kEnum };

struct EnumMemberInfo {
  std::u16string_view name;
  std::int32_t value;
  std::u16string_view help;  // a short phrase for object browsers and the IDL
};

struct EnumInfo {
  std::u16string_view name;
  std::u16string_view guid;
  std::u16string_view help;
  std::span<const EnumMemberInfo> members;
};

struct ParamInfo {
  std::u16string_view name;
  ParamType type;
  const EnumInfo* enumeration = nullptr;  // for kEnum
  bool by_ref = false;
  bool optional = false;
  // An optional parameter with a stated default (written into the IDL). An
  // optional one without a stated default still arrives as default_value
  // when omitted: "" for a text, 0 for an enumeration.
  bool has_default = false;
  std::int32_t default_value = 0;  // Boolean defaults: 0 false, -1 true
  bool param_array = false;        // takes every trailing argument
};

struct MemberInfo {
  int slot;  // 1-based position after the seven IDispatch members
  std::u16string_view name;
  MemberKind kind;
  std::int32_t dispid;
  std::u16string_view help;
  std::span<const ParamInfo> params;  // for a property write: the value written
  // The result of a property read (kind kPropertyGet).
  ParamType result_type = ParamType::kInt32;
  const EnumInfo* result_enum = nullptr;
};

// A dual interface. Its own members take the slots after those of its base;
// a base's members are not repeated.
struct InterfaceInfo {
  std::u16string_view name;
  std::u16string_view guid;
  std::u16string_view help;
  const InterfaceInfo* base;            // nullptr: derived from IDispatch alone
  std::span<const MemberInfo> members;  // its own, in slot order

  constexpr std::size_t slot_count() const noexcept {
    return (base != nullptr ? base->slot_count() : 0) + members.size();
  }
};

// A creatable class with its default interface.
struct ClassInfo {
  std::u16string_view name;
  std::u16string_view guid;
  std::u16string_view help;
  std::u16string_view prog_id;  // library name, a dot, class name
  const InterfaceInfo* default_interface;
};

struct TypeLibraryInfo {
  std::u16string_view name;
  std::uint16_t major_version;
  std::uint16_t minor_version;
  std::uint32_t lcid;
  std::u16string_view library_guid;
  std::u16string_view help;
  // Libraries whose entries this one refers to (a base interface, an
  // enumeration); stdole2 is always referred to and not listed.
  std::span<const TypeLibraryInfo* const> imports;
  std::span<const EnumInfo> enums;
  std::span<const InterfaceInfo* const> interfaces;
  std::span<const ClassInfo> classes;
};

// Calls f(member) for every member of an interface, the base's first, in
// slot order.
template <typename F>
constexpr void ForEachMember(const InterfaceInfo& described, F&& f) {
  if (described.base != nullptr) ForEachMember(*described.base, f);
  for (const MemberInfo& m : described.members) f(m);
}

// ---- Building the data ------------------------------------------------------

// The enumeration of this name among enums: a name that is not there does
// not compile, since the throw cannot be evaluated at compile time.
consteval const EnumInfo* FindEnum(std::span<const EnumInfo> enums, std::u16string_view name) {
  for (const EnumInfo& e : enums) {
    if (e.name == name) return &e;
  }
  throw "no enumeration of this name in the library";
}

namespace rows {

using K = MemberKind;
using T = ParamType;

constexpr ParamInfo Text(std::u16string_view name, bool optional = false) {
  return {name, T::kText, nullptr, false, optional};
}
constexpr ParamInfo Val(std::u16string_view name) { return {name, T::kValue}; }
// An optional Value by reference with a Boolean default (OrderDesc).
constexpr ParamInfo BooleanValueRef(std::u16string_view name, bool default_value) {
  return {name, T::kValue, nullptr, true, true, true, default_value ? -1 : 0};
}
// An optional enumeration by reference, with or without a stated default.
constexpr ParamInfo EnumRef(std::u16string_view name, const EnumInfo* e, bool has_default,
                            std::int32_t default_value) {
  return {name, T::kEnum, e, true, true, has_default, default_value};
}
constexpr ParamInfo Args() { return {u"args", T::kValue, nullptr, false, false, false, 0, true}; }
constexpr ParamInfo Put(T type, const EnumInfo* e = nullptr) { return {u"NewValue", type, e}; }

constexpr MemberInfo Method(int slot, std::u16string_view name, std::int32_t dispid,
                            std::u16string_view help, std::span<const ParamInfo> params = {}) {
  return {slot, name, K::kMethod, dispid, help, params};
}
constexpr MemberInfo Get(int slot, std::u16string_view name, std::int32_t dispid,
                         std::u16string_view help, T type, const EnumInfo* e = nullptr) {
  return {slot, name, K::kPropertyGet, dispid, help, {}, type, e};
}
constexpr MemberInfo Let(int slot, std::u16string_view name, std::int32_t dispid,
                         std::u16string_view help, std::span<const ParamInfo> params) {
  return {slot, name, K::kPropertyPut, dispid, help, params};
}

}  // namespace rows
}  // namespace orbelin::automation

#endif  // ORBELIN_INTERNAL_TYPE_LIBRARY_HPP_
