// Writes the generated files of the Windows package from the type library's
// data, so that none of them can drift from what the server registers:
//   orbelin_package_data vbs OUT            the enumerations as VBScript constants
//   orbelin_package_data js OUT             the same as JScript variables
//   orbelin_package_data manifest VERSION ARCH OUT
//                                           the component manifest (ARCH x86 or amd64)
//   orbelin_package_data registry ARCH OUT  the installer's COM registration (ARCH
//                                           x86 or x64), a WiX include
#include <cstdio>
#include <fstream>
#include <string>

#include "generated_files.hpp"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: orbelin_package_data vbs|js OUT\n"
               "       orbelin_package_data manifest VERSION x86|amd64 OUT\n"
               "       orbelin_package_data registry x86|x64 OUT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orbelin::package_data;
  if (argc < 3) return Usage();
  const std::string kind = argv[1];
  std::string text;
  const char* out = nullptr;
  if ((kind == "vbs" || kind == "js") && argc == 3) {
    text =
        kind == "vbs" ? VbScriptConstants(ServerLibraries()) : JScriptConstants(ServerLibraries());
    out = argv[2];
  } else if (kind == "manifest" && argc == 5) {
    const std::string architecture = argv[3];
    if (architecture != "x86" && architecture != "amd64") return Usage();
    text = ComponentManifest(ServerLibraries(), argv[2], architecture);
    out = argv[4];
  } else if (kind == "registry" && argc == 4) {
    const std::string architecture = argv[2];
    if (architecture != "x86" && architecture != "x64") return Usage();
    text = InstallerRegistry(ServerLibraries(), architecture == "x64");
    out = argv[3];
  } else {
    return Usage();
  }
  std::ofstream file(out, std::ios::binary);
  file << text;
  file.close();
  if (!file) {
    std::fprintf(stderr, "orbelin_package_data: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
