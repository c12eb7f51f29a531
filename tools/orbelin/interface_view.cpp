// Builds the host's InterfaceView from the type library's table. Every use
// of that table by the host is in this file.
#include "interface_view.hpp"

#include "automation/type_library.hpp"
#include "orbelin/text.hpp"

namespace orbelin::host {
namespace {

using automation::MemberKind;
using automation::ParamType;

std::string Utf8(std::u16string_view s) { return ToUtf8(s); }

std::string TypeName(ParamType type, std::u16string_view enum_name) {
  switch (type) {
    case ParamType::kText:
      return "String";
    case ParamType::kValue:
      return "Variant";
    case ParamType::kBoolean:
      return "Boolean";
    case ParamType::kInt32:
      return "Long";
    case ParamType::kEnum:
      return Utf8(enum_name);
  }
  return "?";
}

// A default as a script would write it: an enumeration's member name, True
// or False, or the number.
std::string DefaultText(const automation::ParamInfo& p,
                        std::span<const automation::EnumInfo> enums) {
  if (p.type == ParamType::kBoolean) return p.default_value != 0 ? "True" : "False";
  if (p.type == ParamType::kEnum) {
    for (const auto& e : enums) {
      if (e.name != p.enum_name) continue;
      for (const auto& m : e.members) {
        if (m.value == p.default_value) return Utf8(m.name);
      }
    }
  }
  return std::to_string(p.default_value);
}

const char* KindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::kMethod:
      return "method";
    case MemberKind::kPropertyGet:
      return "get";
    case MemberKind::kPropertyPut:
      return "put";
  }
  return "?";
}

InterfaceView Build(const automation::TypeLibraryInfo& library) {
  InterfaceView view;
  view.class_name = Utf8(library.class_name);
  view.interface_name = Utf8(library.interface_name);
  view.prog_id = Utf8(library.prog_id);
  for (const auto& m : library.members) {
    MemberView member{m.slot, Utf8(m.name), KindName(m.kind), m.dispid, {}, {}};
    if (m.kind == MemberKind::kPropertyGet)
      member.result_type = TypeName(m.result_type, m.result_enum);
    for (const auto& p : m.params) {
      member.params.push_back({Utf8(p.name), TypeName(p.type, p.enum_name), p.by_ref, p.optional,
                               p.param_array, p.has_default ? DefaultText(p, library.enums) : ""});
    }
    view.members.push_back(std::move(member));
  }
  for (const auto& e : library.enums) {
    EnumView en{Utf8(e.name), {}};
    for (const auto& m : e.members) en.members.push_back({Utf8(m.name), m.value});
    view.enums.push_back(std::move(en));
  }
  return view;
}

}  // namespace

const InterfaceView& ClassInterface() {
  static const InterfaceView view = Build(automation::TypeLibrary());
  return view;
}

}  // namespace orbelin::host
