// Every type library of the component, for the code that handles them all:
// the IDL generator, the registration of the Windows server, the host's
// listing. A new library's header is included here and its record listed.
// Threads: constant tables, shared freely.
#ifndef ORBELIN_INTERNAL_LIBRARIES_HPP_
#define ORBELIN_INTERNAL_LIBRARIES_HPP_

#include <string_view>

#include "orbelin/internal/orbelin_ex_library.hpp"
#include "orbelin/internal/orbelin_library.hpp"
#include "orbelin/internal/type_library.hpp"

namespace orbelin::automation {

inline constexpr const TypeLibraryInfo* kLibraries[] = {&kOrbelinLibrary, &kOrbelinExLibrary};

// The library of this name (exact case), or nullptr.
constexpr const TypeLibraryInfo* FindLibrary(std::u16string_view name) noexcept {
  for (const TypeLibraryInfo* library : kLibraries) {
    if (library->name == name) return library;
  }
  return nullptr;
}

}  // namespace orbelin::automation

#endif  // ORBELIN_INTERNAL_LIBRARIES_HPP_
