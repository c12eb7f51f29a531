// IDispatch of the server's objects over the portable late-bound layer: the
// names of members and parameters, and Invoke with its arguments converted,
// by-reference arguments written back and failures reported as script
// engines expect them. Each class passes its AutomationObject and ProgID.
#ifndef ORBELIN_AUTOMATION_COM_LATE_BINDING_HPP_
#define ORBELIN_AUTOMATION_COM_LATE_BINDING_HPP_

#include <windows.h>

#include <oaidl.h>

#include <string_view>

#include "orbelin/dispatch.hpp"

namespace orbelin::com {

// IDispatch::GetIDsOfNames in the object's interface: the member's id for
// names[0], parameter positions for the others.
HRESULT NamesToIds(const AutomationObject& object, LPOLESTR* names, UINT count,
                   DISPID* ids) noexcept;

// IDispatch::Invoke (with the interface id already checked) on object, whose
// COM identity is self. A failure of the call, running out of memory included
// (7), travels as DISP_E_EXCEPTION with exception filled (source names the
// class); with DISP_E_PARAMNOTFOUND, *arg_error is the index of the argument
// at fault.
HRESULT InvokeLateBound(AutomationObject& object, IUnknown* self, std::u16string_view source,
                        DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* arg_error) noexcept;

}  // namespace orbelin::com

#endif  // ORBELIN_AUTOMATION_COM_LATE_BINDING_HPP_
