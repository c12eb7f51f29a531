// The COM registration of the Windows installer: the registry values that
// regsvr32 would write, as WiX components the installer writes and removes
// through its own tables.
//
// Three components, so that both bitnesses installed side by side keep what
// the other needs:
// - OrbelinRegistration, in the package's own registry view: the classes'
//   CLSID keys naming the DLL, the interfaces' keys and the type libraries'
//   win32 or win64 path. Windows and Wine keep these per view.
// - OrbelinSharedRegistration, 32-bit in both packages and with the same
//   component GUID in each: the ProgIDs and the type libraries' version keys,
//   which Windows shares between the views. The installer counts the products
//   that hold a component and removes it with the last one.
// - OrbelinWineProgIds, 64-bit packages only: the ProgIDs again in the 64-bit
//   view, which Wine 8 keeps apart from the 32-bit one. The package installs it
//   only under Wine (its condition is set after wixl, which cannot write
//   component conditions), since on Windows its removal would take the shared
//   ProgIDs from a 32-bit installation that still needs them.
// The including file supplies the variables Root (HKLM or HKCU) and
// RegistrationGuid, SharedRegistrationGuid and WineProgIdsGuid, and names the
// DLL's File element OrbelinDll.
#include <sstream>

#include "generated_files.hpp"

namespace orbelin::package_data {
namespace {

constexpr char kAutomationProxy[] = "{00020424-0000-0000-C000-000000000046}";
// LIBFLAG_FHASDISPATCH: widl marks a library that describes dispatch
// interfaces so, and RegisterTypeLib writes the library's flags.
constexpr char kLibraryFlags[] = "8";

std::string Xml(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out.push_back(c);
  }
  return out;
}

class Component {
 public:
  Component(std::ostringstream& out, const char* id, const char* guid_variable, bool win64)
      : out_(out) {
    out_ << "  <Component Id=\"" << id << "\" Guid=\"$(var." << guid_variable << ")\" Win64=\""
         << (win64 ? "yes" : "no") << "\">\r\n";
  }
  ~Component() { out_ << "  </Component>\r\n"; }

  // A value under Software\Classes of the scope's root; the first one written
  // is the component's key path.
  void Value(const std::string& key, const std::string& name, const std::string& data) {
    out_ << "    <RegistryValue Root=\"$(var.Root)\" Key=\"Software\\Classes\\" << Xml(key) << "\"";
    if (!name.empty()) out_ << " Name=\"" << Xml(name) << "\"";
    out_ << " Type=\"string\" Value=\"" << Xml(data) << "\"";
    if (first_) out_ << " KeyPath=\"yes\"";
    out_ << "/>\r\n";
    first_ = false;
  }

 private:
  std::ostringstream& out_;
  bool first_ = true;
};

void ProgIds(Component& component, const std::vector<LibraryView>& libraries) {
  for (const LibraryView& library : libraries) {
    for (const CreatableClass& c : library.classes) {
      component.Value(c.prog_id + "\\CLSID", "", c.clsid);
      component.Value(c.prog_id, "", c.prog_id);
    }
  }
}

}  // namespace

std::string InstallerRegistry(const std::vector<LibraryView>& libraries, bool win64) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      << "<!-- The COM registration of Orbelin.dll, generated from the type library's own data;"
      << " do not edit. -->\r\n"
      << "<Include>\r\n";
  {
    Component own(out, "OrbelinRegistration", "RegistrationGuid", win64);
    int resource = 1;
    for (const LibraryView& library : libraries) {
      for (const CreatableClass& c : library.classes) {
        const std::string key = "CLSID\\" + c.clsid;
        own.Value(key, "", c.prog_id);
        own.Value(key + "\\InprocServer32", "", "[#OrbelinDll]");
        own.Value(key + "\\InprocServer32", "ThreadingModel", "Apartment");
        own.Value(key + "\\ProgID", "", c.prog_id);
        own.Value(key + "\\TypeLib", "", library.libid);
        own.Value(key + "\\VERSION", "", library.version);
      }
      // The first library is the DLL's TYPELIB resource 1, the others are
      // loaded by their resource number after the path.
      const std::string path =
          resource == 1 ? "[#OrbelinDll]" : "[#OrbelinDll]\\" + std::to_string(resource);
      own.Value("TypeLib\\" + library.libid + "\\" + library.version + "\\" + library.lcid +
                    (win64 ? "\\win64" : "\\win32"),
                "", path);
      for (const DualInterface& i : library.interfaces) {
        const std::string key = "Interface\\" + i.iid;
        own.Value(key, "", i.name);
        own.Value(key + "\\ProxyStubClsid", "", kAutomationProxy);
        own.Value(key + "\\ProxyStubClsid32", "", kAutomationProxy);
        own.Value(key + "\\TypeLib", "", library.libid);
        own.Value(key + "\\TypeLib", "Version", library.version);
      }
      ++resource;
    }
  }
  {
    Component shared(out, "OrbelinSharedRegistration", "SharedRegistrationGuid", false);
    ProgIds(shared, libraries);
    for (const LibraryView& library : libraries) {
      const std::string key = "TypeLib\\" + library.libid + "\\" + library.version;
      shared.Value(key, "", library.help);
      shared.Value(key + "\\FLAGS", "", kLibraryFlags);
    }
  }
  if (win64) {
    Component wine(out, "OrbelinWineProgIds", "WineProgIdsGuid", true);
    ProgIds(wine, libraries);
  }
  out << "</Include>\r\n";
  return out.str();
}

}  // namespace orbelin::package_data
