// The enumerations of the type library as VBScript and JScript constants.
#include <sstream>

#include "generated_files.hpp"

namespace orbelin::package_data {
namespace {

// Script files are read by Windows script hosts in the ANSI code page, so the
// files hold plain ASCII and CRLF line ends.
constexpr char kEol[] = "\r\n";

std::string Constants(const std::vector<LibraryView>& libraries, const char* comment,
                      const char* head, const char* tail) {
  std::ostringstream out;
  for (const LibraryView& library : libraries) {
    if (&library != &libraries.front()) out << kEol;
    out << comment << " " << library.name << " " << library.version
        << ": the enumerations of the type library as constants. Generated from the" << kEol
        << comment << " type library's own data; do not edit." << kEol;
    for (const Enumeration& e : library.enums) {
      out << kEol << comment << " " << e.name << kEol;
      for (const EnumMember& m : e.members)
        out << head << m.name << " = " << m.value << tail << kEol;
    }
  }
  return out.str();
}

}  // namespace

std::string VbScriptConstants(const std::vector<LibraryView>& libraries) {
  return Constants(libraries, "'", "Const ", "");
}

std::string JScriptConstants(const std::vector<LibraryView>& libraries) {
  return Constants(libraries, "//", "var ", ";");
}

}  // namespace orbelin::package_data
