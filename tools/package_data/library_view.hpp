// What the Windows package's generated files need to know of a type library:
// names, GUIDs, versions and the enumerations, as plain ASCII. The member
// table is read in library_view.cpp alone.
#ifndef ORBELIN_TOOLS_PACKAGE_DATA_LIBRARY_VIEW_HPP_
#define ORBELIN_TOOLS_PACKAGE_DATA_LIBRARY_VIEW_HPP_

#include <cstdint>
#include <string>
#include <vector>

namespace orbelin::package_data {

struct EnumMember {
  std::string name;
  std::int32_t value;
};

struct Enumeration {
  std::string name;
  std::vector<EnumMember> members;
};

struct CreatableClass {
  std::string name;     // clsOrbelin
  std::string prog_id;  // Orbelin.clsOrbelin
  std::string clsid;    // braced, upper case
};

struct DualInterface {
  std::string name;  // _clsOrbelin
  std::string iid;   // braced
};

struct LibraryView {
  std::string name;     // Orbelin
  std::string help;     // the library's description
  std::string version;  // 1.1
  std::string lcid;     // hexadecimal, as the TypeLib key names it: 409
  std::string libid;    // braced
  std::vector<CreatableClass> classes;
  std::vector<DualInterface> interfaces;
  std::vector<Enumeration> enums;
};

// The libraries the server's DLL holds, in the order it registers them.
std::vector<LibraryView> ServerLibraries();

}  // namespace orbelin::package_data

#endif  // ORBELIN_TOOLS_PACKAGE_DATA_LIBRARY_VIEW_HPP_
