// IDispatch::GetIDsOfNames and IDispatch::Invoke of the server's objects,
// through the portable late-bound layer, so that script engines see the same
// defaults, by-reference write-back and parameter arrays as the host.
#include "automation/com/late_binding.hpp"

#include <algorithm>
#include <new>
#include <optional>

#include "automation/com/call_arguments.hpp"
#include "automation/com/com_base.hpp"
#include "automation/com/server.hpp"
#include "automation/com/variant_value.hpp"
#include "orbelin/error.hpp"
#include "orbelin/internal/orbelin_ex_library.hpp"
#include "orbelin/internal/orbelin_library.hpp"

namespace orbelin::com {
namespace {

std::u16string_view Name(LPOLESTR name) noexcept {
  return name ? std::u16string_view(reinterpret_cast<const char16_t*>(name))
              : std::u16string_view();
}

const automation::InterfaceInfo& Described(const AutomationObject& object) noexcept {
  return object.dispatch_interface() == DispatchInterface::kClsOrbelinEx
             ? automation::kClsOrbelinExInterface
             : automation::kClsOrbelinInterface;
}

// How many parameters a named argument of member may name: the most any
// member row with that dispatch id takes (a property write takes its value
// through DISPID_PROPERTYPUT, not by position). nullopt for an id the
// object's interface does not have.
std::optional<std::size_t> NamedParameterLimit(const AutomationObject& object,
                                               DISPID member) noexcept {
  std::optional<std::size_t> limit;
  automation::ForEachMember(Described(object), [&](const automation::MemberInfo& m) {
    if (m.dispid != member) return;
    const std::size_t count = m.kind == automation::MemberKind::kPropertyPut ? 0 : m.params.size();
    limit = std::max(limit.value_or(0), count);
  });
  return limit;
}

}  // namespace

HRESULT NamesToIds(const AutomationObject& object, LPOLESTR* names, UINT count,
                   DISPID* ids) noexcept {
  if (count == 0) return S_OK;
  if (!names || !ids) return E_POINTER;
  HRESULT hr = S_OK;
  const auto member = object.GetMemberId(Name(names[0]));
  ids[0] = member ? *member : DISPID_UNKNOWN;
  if (!member) hr = DISP_E_UNKNOWNNAME;
  for (UINT k = 1; k < count; ++k) {
    const auto parameter = member ? object.GetParameterId(*member, Name(names[k])) : std::nullopt;
    ids[k] = parameter ? *parameter : DISPID_UNKNOWN;
    if (!parameter) hr = DISP_E_UNKNOWNNAME;
  }
  return hr;
}

// A failure travels as DISP_E_EXCEPTION with the exception information
// filled: script engines show that number and description, where a failure
// status returned directly would make them print their own text. A wrong
// argument count goes the same way (450), since wine's JScript turns
// DISP_E_BADPARAMCOUNT into a bare failure code without a description. An
// unknown member keeps its standard code, DISP_E_MEMBERNOTFOUND, which every
// client reports as 438, and named arguments that name no parameter theirs
// (DISP_E_PARAMNOTFOUND, DISP_E_BADPARAMCOUNT), checked before anything is
// converted.
HRESULT InvokeLateBound(AutomationObject& object, IUnknown* self, std::u16string_view source,
                        DISPID member, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* arg_error) noexcept {
  DISPPARAMS no_arguments = {};
  if (!params) params = &no_arguments;
  const auto fail = [&](std::int32_t number, std::u16string_view description) noexcept {
    ReportError(number, description, source);
    if (exception) {
      *exception = EXCEPINFO{};
      exception->scode = ErrorStatus(number);
      try {
        exception->bstrSource = Bstr(source).Detach();
        exception->bstrDescription = Bstr(description).Detach();
      } catch (const std::bad_alloc&) {  // the number alone then
      }
    }
    return DISP_E_EXCEPTION;
  };
  try {
    const auto limit = NamedParameterLimit(object, member);
    if (!limit) return DISP_E_MEMBERNOTFOUND;
    CallArguments args(*params, *limit);
    if (FAILED(args.status())) {
      if (arg_error && args.bad_argument()) *arg_error = *args.bad_argument();
      return args.status();
    }
    for (const Value& v : args.values()) RefuseSelfInList(v, self);
    Value answer;
    try {
      answer = object.Invoke(member, flags, args.values());
    } catch (...) {
      // Op of AddSimpleWhereClause is written back even when the call fails.
      try {
        args.WriteBack();
      } catch (...) {
      }
      throw;
    }
    args.WriteBack();
    if (result) FromValue(answer, result);  // the caller passes it empty
    return S_OK;
  } catch (const Error& e) {
    if (e.number() == kErrNotSupported) return DISP_E_MEMBERNOTFOUND;
    return fail(e.number(), e.description());
  } catch (const std::bad_alloc&) {
    return fail(kErrOutOfMemory, StandardDescription(kErrOutOfMemory));
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace orbelin::com
