// What the host knows of the class it drives, in the host's own terms: its
// members with their parameters, and the enumerations. Filled from the type
// library's table (interface_view.cpp is the one file that reads it), so
// the parser's enumeration names and --list have one source.
#ifndef ORBELIN_TOOLS_INTERFACE_VIEW_HPP_
#define ORBELIN_TOOLS_INTERFACE_VIEW_HPP_

#include <cstdint>
#include <string>
#include <vector>

namespace orbelin::host {

struct ParamView {
  std::string name;
  std::string type;  // String, Variant, Boolean, Long, or an enumeration's name
  bool by_ref = false;
  bool optional = false;
  bool param_array = false;  // takes every trailing argument
  // The stated default as a script writes it (CLAUSE_EQUALS, True, 0);
  // empty when none is stated.
  std::string default_value;
};

struct MemberView {
  int slot = 0;  // 1-based position after the seven IDispatch members
  std::string name;
  std::string kind;  // "method", "get" (property read) or "put" (property write)
  std::int32_t dispid = 0;
  std::vector<ParamView> params;  // for a put: the value written
  std::string result_type;        // for a get
};

struct EnumMemberView {
  std::string name;
  std::int32_t value = 0;
};

struct EnumView {
  std::string name;
  std::vector<EnumMemberView> members;
};

struct InterfaceView {
  std::string class_name;           // clsOrbelin
  std::string interface_name;       // _clsOrbelin
  std::string prog_id;              // Orbelin.clsOrbelin
  std::vector<MemberView> members;  // in slot order
  std::vector<EnumView> enums;      // in the type library's order
};

// The class the host creates, built once on first use.
const InterfaceView& ClassInterface();

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_INTERFACE_VIEW_HPP_
