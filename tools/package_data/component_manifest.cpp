// The component's side-by-side assembly manifest.
#include <sstream>

#include "generated_files.hpp"

namespace orbelin::package_data {

// The automation runtime's proxy for dual interfaces described by a type
// library.
constexpr char kAutomationProxy[] = "{00020424-0000-0000-C000-000000000046}";

std::string ComponentManifest(const std::vector<LibraryView>& libraries, const std::string& version,
                              const std::string& architecture) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
      << "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\r\n"
      << "  <assemblyIdentity type=\"win32\" name=\"" << kAssemblyName << "\" version=\"" << version
      << "\" processorArchitecture=\"" << architecture << "\"/>\r\n"
      << "  <file name=\"Orbelin.dll\">\r\n";
  for (const LibraryView& library : libraries) {
    for (const CreatableClass& c : library.classes) {
      out << "    <comClass clsid=\"" << c.clsid << "\" progid=\"" << c.prog_id << "\" tlbid=\""
          << library.libid << "\" threadingModel=\"Apartment\" description=\"" << c.name
          << "\"/>\r\n";
    }
    out << "    <typelib tlbid=\"" << library.libid << "\" version=\"" << library.version
        << "\" helpdir=\"\" flags=\"\"/>\r\n";
  }
  out << "  </file>\r\n";
  for (const LibraryView& library : libraries) {
    for (const DualInterface& i : library.interfaces) {
      out << "  <comInterfaceExternalProxyStub name=\"" << i.name << "\" iid=\"" << i.iid
          << "\" proxyStubClsid32=\"" << kAutomationProxy << "\" tlbid=\"" << library.libid
          << "\"/>\r\n";
    }
  }
  out << "</assembly>\r\n";
  return out.str();
}

}  // namespace orbelin::package_data
