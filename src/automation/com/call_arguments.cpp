// The arguments of one IDispatch::Invoke call: the shape checks, the
// conversion to Values in natural order and the write-back of by-reference
// arguments.
#include "automation/com/call_arguments.hpp"

#include <algorithm>

#include "automation/com/com_base.hpp"
#include "automation/com/variant_value.hpp"
#include "orbelin/error.hpp"

namespace orbelin::com {
namespace {

[[noreturn]] void Fail(std::int32_t number) { throw Error::FromNumber(number); }

std::int32_t InRange(std::int32_t n, std::int32_t low, std::int32_t high) {
  if (n < low || n > high) Fail(kErrOverflow);
  return n;
}

// Stores v into a typed reference of the caller: ref is (a copy of) the
// caller's VT_BYREF | vt variant.
void StoreTyped(const VARIANT& ref, const Value& v) {
  void* p = ref.byref;
  switch (ref.vt & ~VT_BYREF) {
    case VT_I4:
      StoreUnaligned<LONG>(p, ToInt32(v));
      break;
    case VT_INT:
      StoreUnaligned<INT>(p, ToInt32(v));
      break;
    case VT_I2:
      StoreUnaligned<SHORT>(p, static_cast<SHORT>(InRange(ToInt32(v), -32768, 32767)));
      break;
    case VT_UI1:
      StoreUnaligned<BYTE>(p, static_cast<BYTE>(InRange(ToInt32(v), 0, 255)));
      break;
    case VT_BOOL:
      StoreUnaligned<VARIANT_BOOL>(p, ToBoolean(v) ? VARIANT_TRUE : VARIANT_FALSE);
      break;
    case VT_BSTR: {
      Bstr text(ToText(v));
      SysFreeString(LoadUnaligned<BSTR>(p));
      StoreUnaligned<BSTR>(p, text.Detach());
      break;
    }
    default:
      Fail(kErrTypeMismatch);
  }
}

}  // namespace

CallArguments::CallArguments(const DISPPARAMS& params, std::size_t parameter_count) {
  status_ = Check(params, parameter_count);
  if (FAILED(status_)) return;

  const UINT named = params.cNamedArgs;
  const UINT positional = params.cArgs - named;
  // Check has bounded every named id by parameter_count, so this is the
  // largest the list can get.
  std::size_t size = positional;
  bool has_put = false;
  for (UINT j = 0; j < named; ++j) {
    const DISPID id = params.rgdispidNamedArgs[j];
    if (id == DISPID_PROPERTYPUT) {
      has_put = true;
    } else {
      size = std::max(size, static_cast<std::size_t>(id) + 1);
    }
  }
  values_.reserve(size + (has_put ? 1 : 0));
  for (UINT i = 0; i < positional; ++i)
    values_.push_back(Argument(params.rgvarg[params.cArgs - 1 - i]));
  values_.resize(size, Value::Missing());

  Value put;
  for (UINT j = 0; j < named; ++j) {
    const DISPID id = params.rgdispidNamedArgs[j];
    if (id == DISPID_PROPERTYPUT) {
      put = Argument(params.rgvarg[j]);
    } else {
      values_[static_cast<std::size_t>(id)] = Argument(params.rgvarg[j]);
    }
  }
  if (has_put) values_.push_back(put);
}

HRESULT CallArguments::Check(const DISPPARAMS& params, std::size_t parameter_count) noexcept {
  const UINT named = params.cNamedArgs;
  if (named > params.cArgs) return DISP_E_BADPARAMCOUNT;
  if ((params.cArgs && !params.rgvarg) || (named && !params.rgdispidNamedArgs)) return E_INVALIDARG;
  const UINT positional = params.cArgs - named;
  bool has_put = false;
  for (UINT j = 0; j < named; ++j) {
    const DISPID id = params.rgdispidNamedArgs[j];
    // The named argument j is rgvarg[j]: that is the position a client is
    // told of.
    bad_argument_ = j;
    if (id == DISPID_PROPERTYPUT) {
      if (has_put) return DISP_E_PARAMNOTFOUND;
      has_put = true;
      continue;
    }
    // Compared as unsigned after the sign test: no id the client picks is
    // ever used to size anything before it is known to name a parameter.
    if (id < 0 || static_cast<std::size_t>(id) >= parameter_count) return DISP_E_PARAMNOTFOUND;
    if (static_cast<UINT>(id) < positional) return DISP_E_PARAMNOTFOUND;
    for (UINT k = 0; k < j; ++k) {
      if (params.rgdispidNamedArgs[k] == id) return DISP_E_PARAMNOTFOUND;
    }
  }
  bad_argument_.reset();
  return S_OK;
}

Value CallArguments::Argument(VARIANT& v) {
  if (!(v.vt & VT_BYREF)) return ToValue(v);
  // The innermost of a chain of variant references is the caller's
  // variable; a script passes an array element or a variable that way.
  VARIANT* target = InnermostVariant(&v);
  const VARIANT current = LoadUnaligned<VARIANT>(target);
  Value& copy = copies_.emplace_back(ToValue(current));
  targets_.push_back({target, &copy, copy});
  return Value::Ref(copy);
}

void CallArguments::WriteBack() {
  for (Target& t : targets_) {
    if (*t.current == t.original) continue;
    VARIANT old = LoadUnaligned<VARIANT>(t.variant);
    if (old.vt & VT_BYREF) {
      StoreTyped(old, *t.current);
    } else {
      Variant fresh;
      FromValue(*t.current, fresh.get());
      VariantClear(&old);  // a bitwise copy: clears what the caller's variable held
      VARIANT moved;
      fresh.Detach(&moved);
      StoreUnaligned(t.variant, moved);
    }
    t.original = *t.current;
  }
}

}  // namespace orbelin::com
