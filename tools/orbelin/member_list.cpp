// Writes the --list listing of a class's members and enumerations.
#include "member_list.hpp"

#include <cstdio>
#include <string>

namespace orbelin::host {
namespace {

std::string Parameter(const ParamView& p) {
  std::string text;
  if (p.param_array) text += "ParamArray ";
  if (p.by_ref) text += "ByRef ";
  text += p.name + " As " + p.type;
  if (!p.default_value.empty()) text += " = " + p.default_value;
  return p.optional ? "[" + text + "]" : text;
}

std::string Signature(const MemberView& m) {
  if (m.kind == "get") return m.name + " As " + m.result_type;
  std::string text = m.name + "(";
  for (std::size_t i = 0; i < m.params.size(); ++i) {
    if (i > 0) text += ", ";
    text += Parameter(m.params[i]);
  }
  return text + ")";
}

}  // namespace

void WriteMemberList(std::ostream& out, const InterfaceView& view) {
  out << view.class_name << " (" << view.prog_id << "), interface " << view.interface_name << ": "
      << view.members.size() << " members in slot order\n\n"
      << "slot  kind    dispid      member\n";
  for (const MemberView& m : view.members) {
    char head[40];
    std::snprintf(head, sizeof head, "%4d  %-6s  0x%08X  ", m.slot, m.kind.c_str(),
                  static_cast<unsigned>(m.dispid));
    out << head << Signature(m) << "  ' " << m.help << '\n';
  }
  out << "\nEnumerations:\n";
  for (const EnumView& e : view.enums) {
    out << e.name << '\n';
    for (const EnumMemberView& m : e.members) {
      out << "  " << m.name << " = " << m.value << "  ' " << m.help << '\n';
    }
  }
}

}  // namespace orbelin::host
