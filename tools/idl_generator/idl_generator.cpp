// Writes the server's IDL from the member table, so that the type library the
// DLL embeds cannot drift from what the late-bound layer dispatches:
//   orbelin_idl_generator OUT.idl
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "automation/type_library.hpp"

namespace {

using orbelin::automation::EnumInfo;
using orbelin::automation::MemberInfo;
using orbelin::automation::MemberKind;
using orbelin::automation::ParamInfo;
using orbelin::automation::ParamType;
using orbelin::automation::TypeLibrary;

// The table holds plain ASCII names and GUIDs.
std::string Ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::string Hex(std::int32_t n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", static_cast<unsigned>(n));
  return buffer;
}

std::string TypeName(ParamType type, std::u16string_view enum_name) {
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
      return Ascii(enum_name);
  }
  return "VARIANT";
}

std::string Parameter(const ParamInfo& p) {
  std::string attributes = p.by_ref ? "in, out" : "in";
  if (p.optional) attributes += ", optional";
  if (p.has_default) attributes += ", defaultvalue(" + std::to_string(p.default_value) + ")";
  std::string type = p.param_array ? "SAFEARRAY(VARIANT)*" : TypeName(p.type, p.enum_name);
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
  return "        [" + attributes + "]\n        HRESULT " + Ascii(m.name) + "(" + params + ");\n";
}

std::string Enumeration(const EnumInfo& e) {
  std::string out =
      "    typedef [uuid(" + Ascii(e.guid) + "), v1_enum]\n    enum " + Ascii(e.name) + " {\n";
  for (std::size_t i = 0; i < e.members.size(); ++i) {
    out += "        " + Ascii(e.members[i].name) + " = " + std::to_string(e.members[i].value);
    out += i + 1 < e.members.size() ? ",\n" : "\n";
  }
  return out + "    } " + Ascii(e.name) + ";\n\n";
}

std::string Idl() {
  const auto& lib = TypeLibrary();
  std::ostringstream out;
  out << "// Generated from the member table by orbelin_idl_generator; do not edit.\n\n"
      << "import \"oaidl.idl\";\n\n"
      << "[\n    uuid(" << Ascii(lib.library_guid) << "),\n    version(" << lib.major_version << "."
      << lib.minor_version << "),\n    lcid(" << lib.lcid << ")\n]\n"
      << "library " << Ascii(lib.name) << "\n{\n"
      << "    importlib(\"stdole2.tlb\");\n\n"
      << "    interface " << Ascii(lib.interface_name) << ";\n\n";
  for (const EnumInfo& e : lib.enums) out << Enumeration(e);
  out << "    [\n        uuid(" << Ascii(lib.interface_guid) << "),\n"
      << "        hidden,\n        dual,\n        nonextensible,\n        oleautomation\n    ]\n"
      << "    interface " << Ascii(lib.interface_name) << " : IDispatch\n    {\n";
  for (const MemberInfo& m : lib.members) out << Member(m);
  out << "    };\n\n"
      << "    [\n        uuid(" << Ascii(lib.class_guid) << ")\n    ]\n"
      << "    coclass " << Ascii(lib.class_name) << "\n    {\n"
      << "        [default] interface " << Ascii(lib.interface_name) << ";\n    };\n};\n";
  return out.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: orbelin_idl_generator OUT.idl\n");
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out << Idl();
  return out.good() ? 0 : 1;
}
