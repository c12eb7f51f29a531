// Writes a type library's IDL from the member table, so that the type
// library the DLL embeds cannot drift from what the late-bound layer
// dispatches:
//   orbelin_idl_generator [--library NAME] OUT.idl     (NAME defaults to Orbelin)
// A library that refers to another imports that library's IDL and its
// compiled type library (import "Orbelin.idl"; importlib("Orbelin.tlb")): widl
// then needs both on its paths (-I, -L). A derived interface names its base
// and lists only its own members.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "orbelin/internal/libraries.hpp"

namespace {

using orbelin::automation::ClassInfo;
using orbelin::automation::EnumInfo;
using orbelin::automation::InterfaceInfo;
using orbelin::automation::MemberInfo;
using orbelin::automation::MemberKind;
using orbelin::automation::ParamInfo;
using orbelin::automation::ParamType;
using orbelin::automation::TypeLibraryInfo;

// The table holds plain ASCII names, GUIDs and help texts.
std::string Ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::string HelpString(std::u16string_view help) {
  std::string out = "helpstring(\"";
  for (char c : Ascii(help)) {
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  return out + "\")";
}

std::string Hex(std::int32_t n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(n));
  return buffer;
}

std::string TypeName(ParamType type, const EnumInfo* enumeration) {
  switch (type) {
    case ParamType::kText:
      return "BSTR";
    case ParamType::kValue:
      return "VARIANT";
    case ParamType::kBoolean:
      return "VARIANT_BOOL";
    case ParamType::kInt32:
      return "long";
    case ParamType::kEnum:
      return Ascii(enumeration->name);
  }
  return "VARIANT";
}

std::string Parameter(const ParamInfo& p) {
  std::string attributes = p.by_ref ? "in, out" : "in";
  if (p.optional) attributes += ", optional";
  if (p.has_default) attributes += ", defaultvalue(" + std::to_string(p.default_value) + ")";
  std::string type = p.param_array ? "SAFEARRAY(VARIANT)*" : TypeName(p.type, p.enumeration);
  if (p.by_ref && !p.param_array) type += "*";
  return "[" + attributes + "] " + type + " " + Ascii(p.name);
}

std::string Member(const MemberInfo& m) {
  std::string attributes = "id(" + Hex(m.dispid) + ")";
  if (m.kind == MemberKind::kPropertyGet) attributes += ", propget";
  if (m.kind == MemberKind::kPropertyPut) attributes += ", propput";
  bool param_array = false;
  std::string params;
  for (const ParamInfo& p : m.params) {
    if (!params.empty()) params += ", ";
    params += Parameter(p);
    param_array = param_array || p.param_array;
  }
  if (m.kind == MemberKind::kPropertyGet) {
    params = "[out, retval] " + TypeName(m.result_type, m.result_enum) + "* Result";
  }
  if (param_array) attributes += ", vararg";
  attributes += ", " + HelpString(m.help);
  return "        [" + attributes + "]\n        HRESULT " + Ascii(m.name) + "(" + params + ");\n";
}

std::string Enumeration(const EnumInfo& e) {
  std::string out = "    typedef [uuid(" + Ascii(e.guid) + "), v1_enum, " + HelpString(e.help) +
                    "]\n    enum " + Ascii(e.name) + " {\n";
  // widl takes no attributes on an enumeration's constants, so their help
  // texts stand beside them as comments.
  for (std::size_t i = 0; i < e.members.size(); ++i) {
    out += "        " + Ascii(e.members[i].name) + " = " + std::to_string(e.members[i].value);
    out += i + 1 < e.members.size() ? "," : "";
    out += "  // " + Ascii(e.members[i].help) + "\n";
  }
  return out + "    } " + Ascii(e.name) + ";\n\n";
}

std::string Interface(const InterfaceInfo& i) {
  std::string out = "    [\n        uuid(" + Ascii(i.guid) + "),\n        " + HelpString(i.help) +
                    ",\n        hidden,\n        dual,\n        nonextensible,\n" +
                    "        oleautomation\n    ]\n    interface " + Ascii(i.name) + " : " +
                    (i.base != nullptr ? Ascii(i.base->name) : "IDispatch") + "\n    {\n";
  for (const MemberInfo& m : i.members) out += Member(m);
  return out + "    };\n\n";
}

std::string Class(const ClassInfo& c) {
  return "    [\n        uuid(" + Ascii(c.guid) + "),\n        " + HelpString(c.help) +
         "\n    ]\n    coclass " + Ascii(c.name) + "\n    {\n        [default] interface " +
         Ascii(c.default_interface->name) + ";\n    };\n";
}

std::string Idl(const TypeLibraryInfo& lib) {
  std::ostringstream out;
  out << "// Generated from the member table by orbelin_idl_generator; do not edit.\n\n"
      << "import \"oaidl.idl\";\n";
  // The definitions of a base interface come from its library's IDL (the
  // MIDL compiler needs them for the derived interface's table); the
  // importlib below makes the type library refer to them, not copy them.
  for (const TypeLibraryInfo* imported : lib.imports) {
    out << "import \"" << Ascii(imported->name) << ".idl\";\n";
  }
  out << "\n"
      << "[\n    uuid(" << Ascii(lib.library_guid) << "),\n    version(" << lib.major_version << "."
      << lib.minor_version << "),\n    lcid(" << lib.lcid << "),\n    " << HelpString(lib.help)
      << "\n]\n"
      << "library " << Ascii(lib.name) << "\n{\n"
      << "    importlib(\"stdole2.tlb\");\n";
  for (const TypeLibraryInfo* imported : lib.imports) {
    out << "    importlib(\"" << Ascii(imported->name) << ".tlb\");\n";
  }
  out << "\n";
  for (const InterfaceInfo* i : lib.interfaces) out << "    interface " << Ascii(i->name) << ";\n";
  out << "\n";
  for (const EnumInfo& e : lib.enums) out << Enumeration(e);
  for (const InterfaceInfo* i : lib.interfaces) out << Interface(*i);
  for (std::size_t c = 0; c < lib.classes.size(); ++c) {
    if (c > 0) out << "\n";
    out << Class(lib.classes[c]);
  }
  out << "};\n";
  return out.str();
}

int Usage() {
  std::fprintf(stderr, "usage: orbelin_idl_generator [--library NAME] OUT.idl\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string name = "Orbelin";
  int arg = 1;
  if (argc == 4 && std::string_view(argv[1]) == "--library") {
    name = argv[2];
    arg = 3;
  } else if (argc != 2) {
    return Usage();
  }
  const std::u16string wide(name.begin(), name.end());
  const TypeLibraryInfo* library = orbelin::automation::FindLibrary(wide);
  if (library == nullptr) {
    std::fprintf(stderr, "orbelin_idl_generator: no type library named %s\n", name.c_str());
    return 2;
  }
  std::ofstream out(argv[arg], std::ios::binary | std::ios::trunc);
  out << Idl(*library);
  return out.good() ? 0 : 1;
}
