// Builds the host's InterfaceView from the type library's table. Every use
// of that table by the host is in this file.
#include "interface_view.hpp"

#include "orbelin/internal/libraries.hpp"
#include "orbelin/text.hpp"
#include "script_text.hpp"

namespace orbelin::host {
namespace {

using automation::MemberKind;
using automation::ParamType;

std::string Utf8(std::u16string_view s) { return ToUtf8(s); }

std::string TypeName(ParamType type, const automation::EnumInfo* enumeration) {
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
      return Utf8(enumeration->name);
  }
  return "?";
}

// A default as a script would write it: an enumeration's member name, True
// or False, or the number.
std::string DefaultText(const automation::ParamInfo& p) {
  if (p.type == ParamType::kBoolean) return p.default_value != 0 ? "True" : "False";
  if (p.type == ParamType::kEnum) {
    for (const auto& m : p.enumeration->members) {
      if (m.value == p.default_value) return Utf8(m.name);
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

// The interface among described and its bases whose own rows hold m.
const automation::InterfaceInfo& DeclaringInterface(const automation::InterfaceInfo& described,
                                                    const automation::MemberInfo& m) {
  const automation::InterfaceInfo* at = &described;
  while (at->base != nullptr && (at->members.empty() || &m < at->members.data() ||
                                 &m >= at->members.data() + at->members.size())) {
    at = at->base;
  }
  return *at;
}

EnumView ViewOf(const automation::EnumInfo& e) {
  EnumView view{Utf8(e.name), Utf8(e.help), {}};
  for (const auto& m : e.members) view.members.push_back({Utf8(m.name), m.value, Utf8(m.help)});
  return view;
}

// The enumerations of a library's imports, then its own.
void AddEnumerations(const automation::TypeLibraryInfo& library, std::vector<EnumView>& out) {
  for (const automation::TypeLibraryInfo* imported : library.imports) {
    AddEnumerations(*imported, out);
  }
  for (const auto& e : library.enums) out.push_back(ViewOf(e));
}

InterfaceView Build(const automation::TypeLibraryInfo& library, const automation::ClassInfo& cls) {
  InterfaceView view;
  view.class_name = Utf8(cls.name);
  view.interface_name = Utf8(cls.default_interface->name);
  view.prog_id = Utf8(cls.prog_id);
  view.library_name = Utf8(library.name);
  view.help = Utf8(cls.help);
  automation::ForEachMember(*cls.default_interface, [&](const automation::MemberInfo& m) {
    MemberView member{m.slot, Utf8(m.name), KindName(m.kind), m.dispid, {}, {}, Utf8(m.help), {}};
    member.interface_name = Utf8(DeclaringInterface(*cls.default_interface, m).name);
    if (m.kind == MemberKind::kPropertyGet)
      member.result_type = TypeName(m.result_type, m.result_enum);
    for (const auto& p : m.params) {
      member.params.push_back({Utf8(p.name), TypeName(p.type, p.enumeration), p.by_ref, p.optional,
                               p.param_array, p.has_default ? DefaultText(p) : ""});
    }
    view.members.push_back(std::move(member));
  });
  AddEnumerations(library, view.enums);
  return view;
}

}  // namespace

const std::vector<InterfaceView>& ClassInterfaces() {
  static const std::vector<InterfaceView> views = [] {
    std::vector<InterfaceView> all;
    for (const automation::TypeLibraryInfo* library : automation::kLibraries) {
      for (const auto& cls : library->classes) all.push_back(Build(*library, cls));
    }
    return all;
  }();
  return views;
}

const InterfaceView* FindClassInterface(std::string_view prog_id) {
  for (const InterfaceView& view : ClassInterfaces()) {
    if (EqualsNoCase(view.prog_id, prog_id)) return &view;
  }
  return nullptr;
}

const std::vector<EnumView>& AllEnumerations() {
  static const std::vector<EnumView> all = [] {
    std::vector<EnumView> enums;
    for (const automation::TypeLibraryInfo* library : automation::kLibraries) {
      for (const auto& e : library->enums) enums.push_back(ViewOf(e));
    }
    return enums;
  }();
  return all;
}

}  // namespace orbelin::host
