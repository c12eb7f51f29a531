// What the parts of the in-process server share: the module, its type
// libraries, the creation of instances and the error channel.
#ifndef ORBELIN_AUTOMATION_COM_SERVER_HPP_
#define ORBELIN_AUTOMATION_COM_SERVER_HPP_

#include <windows.h>

#include <oaidl.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "orbelin/internal/type_library.hpp"

namespace orbelin::com {

// The DLL's own module handle and full path.
HMODULE ModuleHandle() noexcept;
std::wstring ModulePath();

// The resource number of a library's type library in the DLL: its position
// in automation::kLibraries, from 1 (Orbelin 1, OrbelinEx 2).
int TypeLibResource(const automation::TypeLibraryInfo& library) noexcept;

// The path LoadTypeLib reads resource TYPELIB n from: the module's path, with
// "\n" after it for any resource but the first.
std::wstring TypeLibPath(int resource);

// The type library embedded in the DLL as resource TYPELIB n.
HRESULT LoadServerTypeLib(ITypeLib** out, int resource = 1) noexcept;

// A new instance in its initial state, as interface iid: of clsOrbelin, of
// clsOrbelinEx.
HRESULT CreateClsOrbelin(REFIID iid, void** out) noexcept;
HRESULT CreateClsOrbelinEx(REFIID iid, void** out) noexcept;

// The failure status of error number n: MAKE_HRESULT(1, FACILITY_CONTROL, n).
HRESULT ErrorStatus(std::int32_t number) noexcept;

// Sets the thread's error information to description, with source (the
// ProgID of the class that failed, as the platform's default would name it)
// as its source, and returns ErrorStatus(number).
HRESULT ReportError(std::int32_t number, std::u16string_view description,
                    std::u16string_view source) noexcept;

}  // namespace orbelin::com

#endif  // ORBELIN_AUTOMATION_COM_SERVER_HPP_
