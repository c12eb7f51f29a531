// What the parts of the in-process server share: the module, its type
// library, the creation of instances and the error channel.
#ifndef ORBELIN_AUTOMATION_COM_SERVER_HPP_
#define ORBELIN_AUTOMATION_COM_SERVER_HPP_

#include <windows.h>

#include <oaidl.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace orbelin::com {

// The DLL's own module handle and full path.
HMODULE ModuleHandle() noexcept;
std::wstring ModulePath();

// The type library embedded in the DLL as resource TYPELIB 1.
HRESULT LoadServerTypeLib(ITypeLib** out) noexcept;

// A new clsOrbelin instance in its initial state, as interface iid.
HRESULT CreateClsOrbelin(REFIID iid, void** out) noexcept;

// The failure status of error number n: MAKE_HRESULT(1, FACILITY_CONTROL, n).
HRESULT ErrorStatus(std::int32_t number) noexcept;

// What error information names as its source: the ProgID, as the
// platform's default would.
std::u16string_view ErrorSource() noexcept;

// Sets the thread's error information to description, with ErrorSource() as
// its source, and returns ErrorStatus(number).
HRESULT ReportError(std::int32_t number, std::u16string_view description) noexcept;

}  // namespace orbelin::com

#endif  // ORBELIN_AUTOMATION_COM_SERVER_HPP_
