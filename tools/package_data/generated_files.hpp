// The texts of the Windows package's generated files.
#ifndef ORBELIN_TOOLS_PACKAGE_DATA_GENERATED_FILES_HPP_
#define ORBELIN_TOOLS_PACKAGE_DATA_GENERATED_FILES_HPP_

#include <string>
#include <vector>

#include "library_view.hpp"

namespace orbelin::package_data {

// The enumerations as constants for script clients, which cannot read a type
// library: "Const INNER_JOIN = 1" lines for VBScript, "var INNER_JOIN = 1;"
// for JScript.
std::string VbScriptConstants(const std::vector<LibraryView>& libraries);
std::string JScriptConstants(const std::vector<LibraryView>& libraries);

// The side-by-side assembly manifest of the component, for registration-free
// use: assembly Orbelin.X of the given version ("1.0.0.1") and processor
// architecture ("x86" or "amd64"), with each library's classes, type library
// and interfaces.
std::string ComponentManifest(const std::vector<LibraryView>& libraries, const std::string& version,
                              const std::string& architecture);

// The COM registration as a WiX include for the installer of the given
// bitness (installer_registry.cpp says what the including file provides).
std::string InstallerRegistry(const std::vector<LibraryView>& libraries, bool win64);

// The name clients use in their application manifest to depend on it.
inline constexpr char kAssemblyName[] = "Orbelin.X";

}  // namespace orbelin::package_data

#endif  // ORBELIN_TOOLS_PACKAGE_DATA_GENERATED_FILES_HPP_
