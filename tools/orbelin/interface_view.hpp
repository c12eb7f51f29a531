// What the host knows of the classes it drives, in the host's own terms:
// their members with their parameters, and the enumerations. Filled from the
// type library's table (interface_view.cpp is the one file that reads it), so
// the parser's enumeration names and --list have one source.
#ifndef ORBELIN_TOOLS_INTERFACE_VIEW_HPP_
#define ORBELIN_TOOLS_INTERFACE_VIEW_HPP_

#include <cstdint>
#include <string>
#include <string_view>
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
  std::string help;               // the one-line description of the type library
  std::string interface_name;     // the interface that declares it (a base's or its own)
};

struct EnumMemberView {
  std::string name;
  std::int32_t value = 0;
  std::string help;
};

struct EnumView {
  std::string name;
  std::string help;
  std::vector<EnumMemberView> members;
};

struct InterfaceView {
  std::string class_name;           // clsOrbelin
  std::string interface_name;       // _clsOrbelin
  std::string prog_id;              // Orbelin.clsOrbelin
  std::string library_name;         // Orbelin
  std::string help;                 // the class's one-line description
  std::vector<MemberView> members;  // in slot order, a base interface's first
  // The enumerations its members can take: those of the libraries its
  // library refers to first, then its own, each in its library's order.
  std::vector<EnumView> enums;
};

// Every creatable class, in the order of the type libraries. Built once on
// first use.
const std::vector<InterfaceView>& ClassInterfaces();

// The creatable class of this ProgID (any letter case), or nullptr.
const InterfaceView* FindClassInterface(std::string_view prog_id);

// Every enumeration of every type library, for the names a script may use
// whichever class it drives.
const std::vector<EnumView>& AllEnumerations();

}  // namespace orbelin::host

#endif  // ORBELIN_TOOLS_INTERFACE_VIEW_HPP_
