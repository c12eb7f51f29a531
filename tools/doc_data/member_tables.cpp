// Writes the host's view of the classes as JSON and as a manual-page section.
#include "member_tables.hpp"

#include <cstdio>
#include <vector>

#include "interface_view.hpp"

namespace orbelin::doc_data {
namespace {

using host::ClassInterfaces;
using host::EnumView;
using host::InterfaceView;
using host::MemberView;
using host::ParamView;

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

const char* Flag(bool on) { return on ? "true" : "false"; }

std::string ParamJson(const ParamView& p) {
  return "{\"name\": " + Quoted(p.name) + ", \"type\": " + Quoted(p.type) +
         ", \"by_ref\": " + Flag(p.by_ref) + ", \"optional\": " + Flag(p.optional) +
         ", \"param_array\": " + Flag(p.param_array) + ", \"default\": " +
         (p.default_value.empty() ? std::string("null") : Quoted(p.default_value)) + "}";
}

std::string MemberJson(const MemberView& m) {
  std::string params;
  for (const ParamView& p : m.params) params += (params.empty() ? "" : ", ") + ParamJson(p);
  return "{\"slot\": " + std::to_string(m.slot) + ", \"name\": " + Quoted(m.name) +
         ", \"kind\": " + Quoted(m.kind) + ", \"dispid\": " + std::to_string(m.dispid) +
         ", \"interface\": " + Quoted(m.interface_name) + ", \"help\": " + Quoted(m.help) +
         ", \"result_type\": " + Quoted(m.result_type) + ", \"params\": [" + params + "]}";
}

std::string EnumJson(const EnumView& e) {
  std::string members;
  for (const auto& m : e.members) {
    members += std::string(members.empty() ? "" : ", ") + "{\"name\": " + Quoted(m.name) +
               ", \"value\": " + std::to_string(m.value) + ", \"help\": " + Quoted(m.help) + "}";
  }
  return "{\"name\": " + Quoted(e.name) + ", \"help\": " + Quoted(e.help) + ", \"members\": [" +
         members + "]}";
}

std::string ClassJson(const InterfaceView& view) {
  std::string text = "{\"name\": " + Quoted(view.class_name) +
                     ", \"prog_id\": " + Quoted(view.prog_id) +
                     ", \"interface\": " + Quoted(view.interface_name) +
                     ", \"library\": " + Quoted(view.library_name) +
                     ", \"help\": " + Quoted(view.help) + ",\n   \"members\": [\n";
  for (std::size_t i = 0; i < view.members.size(); ++i) {
    text += "    " + MemberJson(view.members[i]) + (i + 1 < view.members.size() ? ",\n" : "\n");
  }
  text += "   ],\n   \"enums\": [\n";
  for (std::size_t i = 0; i < view.enums.size(); ++i) {
    text += "    " + EnumJson(view.enums[i]) + (i + 1 < view.enums.size() ? ",\n" : "\n");
  }
  return text + "   ]}";
}

// Roff text: a leading "." or "'" would be read as a request, "\" as an escape.
std::string Roff(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

// One entry per member name: a property's read and write share one line.
std::string ManualSection() {
  std::string text = ".SH MEMBERS\n";
  for (const InterfaceView& view : ClassInterfaces()) {
    text += "Members of\n.B " + view.class_name + "\n(" + Roff(view.prog_id) + ")";
    text += view.members.front().interface_name == view.interface_name
                ? ":\n"
                : ", besides those of the classes it extends:\n";
    std::vector<std::string> listed;
    for (const MemberView& m : view.members) {
      if (m.interface_name != view.interface_name) continue;
      bool seen = false;
      for (const std::string& name : listed) seen = seen || name == m.name;
      if (seen) continue;
      listed.push_back(m.name);
      text += ".TP\n.B " + m.name + "\n" + Roff(m.help) + ".\n";
    }
    text += ".PP\n";
  }
  return text;
}

}  // namespace

std::string ClassesJson() {
  std::string text = "{\"classes\": [\n";
  const auto& views = ClassInterfaces();
  for (std::size_t i = 0; i < views.size(); ++i) {
    text += "  " + ClassJson(views[i]) + (i + 1 < views.size() ? ",\n" : "\n");
  }
  return text + "]}\n";
}

bool FillManualPage(const std::string& page, std::string& out) {
  const std::string marker = std::string(kManualPageMarker) + "\n";
  const std::size_t at = page.find(marker);
  if (at == std::string::npos) return false;
  out = page.substr(0, at) + ManualSection() + page.substr(at + marker.size());
  return true;
}

}  // namespace orbelin::doc_data
