// The server's type library as the package's generated files see it, read
// from the member table.
#include "library_view.hpp"

#include <cstdio>
#include <string_view>

#include "orbelin/internal/libraries.hpp"

namespace orbelin::package_data {
namespace {

// The table holds plain ASCII names and GUIDs.
std::string Ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::string Braced(std::u16string_view guid) { return "{" + Ascii(guid) + "}"; }

}  // namespace

std::vector<LibraryView> ServerLibraries() {
  std::vector<LibraryView> views;
  for (const automation::TypeLibraryInfo* t : automation::kLibraries) {
    LibraryView view;
    view.name = Ascii(t->name);
    view.help = Ascii(t->help);
    view.version = std::to_string(t->major_version) + "." + std::to_string(t->minor_version);
    char lcid[16];
    std::snprintf(lcid, sizeof lcid, "%x", static_cast<unsigned>(t->lcid));
    view.lcid = lcid;
    view.libid = Braced(t->library_guid);
    for (const automation::ClassInfo& c : t->classes)
      view.classes.push_back({Ascii(c.name), Ascii(c.prog_id), Braced(c.guid)});
    for (const automation::InterfaceInfo* i : t->interfaces)
      view.interfaces.push_back({Ascii(i->name), Braced(i->guid)});
    for (const automation::EnumInfo& e : t->enums) {
      Enumeration enumeration{Ascii(e.name), {}};
      for (const automation::EnumMemberInfo& m : e.members)
        enumeration.members.push_back({Ascii(m.name), m.value});
      view.enums.push_back(std::move(enumeration));
    }
    views.push_back(std::move(view));
  }
  return views;
}

}  // namespace orbelin::package_data
