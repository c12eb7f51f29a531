// The COM object behind clsOrbelinEx: the dual interface _clsOrbelinEx, with
// the 33 members of _clsOrbelin shared with clsOrbelin
// (cls_orbelin_methods.hpp) and its own after them. QueryInterface answers
// _clsOrbelin too, as the interface it is derived from.
#include <memory>

#include "OrbelinEx.h"
#include "automation/com/cls_orbelin_methods.hpp"
#include "automation/com/server.hpp"
#include "automation/com/variant_value.hpp"
#include "orbelin/builder_ex.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/internal/orbelin_ex_library.hpp"

namespace orbelin::com {
namespace {

using methods::Bool;
using methods::Guard;
using methods::Read;

class ClsOrbelinExObject final : public ClsOrbelinMethods<ClsOrbelinExObject, _clsOrbelinEx> {
 public:
  static constexpr const IID& kInterfaceId = IID__clsOrbelinEx;
  static constexpr int kTypeLibResource = 2;
  static constexpr std::u16string_view kProgId = automation::kClsOrbelinExClass.prog_id;

  explicit ClsOrbelinExObject(std::unique_ptr<AutomationObject> object) noexcept
      : ClsOrbelinMethods(std::move(object)), ex_(*this->object().builder_ex()) {}

  void* QueryExtra(REFIID iid) noexcept {
    if (iid == IID_IDispatch || iid == IID__clsOrbelin) return static_cast<_clsOrbelin*>(this);
    return nullptr;
  }

  // ---- _clsOrbelinEx's own members, in slot order ---------------------------------

  STDMETHODIMP get_Engine(::ENGINE_TYPE* out) override { return Read(out, ex_.Engine()); }
  STDMETHODIMP put_Engine(::ENGINE_TYPE value) override {
    return Guard(Source(), [&] { ex_.Engine(static_cast<orbelin::ENGINE_TYPE>(value)); });
  }
  STDMETHODIMP get_EscapeWildcards(VARIANT_BOOL* out) override {
    return Read(out, Bool(ex_.EscapeWildcards()));
  }
  STDMETHODIMP put_EscapeWildcards(VARIANT_BOOL value) override {
    return Guard(Source(), [&] { ex_.EscapeWildcards(value != VARIANT_FALSE); });
  }
  STDMETHODIMP get_NullComparisons(VARIANT_BOOL* out) override {
    return Read(out, Bool(ex_.NullComparisons()));
  }
  STDMETHODIMP put_NullComparisons(VARIANT_BOOL value) override {
    return Guard(Source(), [&] { ex_.NullComparisons(value != VARIANT_FALSE); });
  }
  STDMETHODIMP get_ParameterStyle(::PARAMETER_STYLE* out) override {
    return Read(out, ex_.ParameterStyle());
  }
  STDMETHODIMP put_ParameterStyle(::PARAMETER_STYLE value) override {
    return Guard(Source(),
                 [&] { ex_.ParameterStyle(static_cast<orbelin::PARAMETER_STYLE>(value)); });
  }
  STDMETHODIMP get_ParameterizedSQL(BSTR* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guard(Source(), [&] { *out = Bstr(ex_.ParameterizedSQL()).Detach(); });
  }
  // The arrays as VT_ARRAY | VT_VARIANT, lower bound 0.
  STDMETHODIMP get_Parameters(VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    return Guard(Source(), [&] { FromValue(ex_.Parameters(), out); });
  }
  STDMETHODIMP get_TableNames(VARIANT* out) override {
    if (!out) return E_POINTER;
    VariantInit(out);
    return Guard(Source(), [&] { FromValue(ex_.TableNames(), out); });
  }
  STDMETHODIMP get_Strict(VARIANT_BOOL* out) override { return Read(out, Bool(ex_.Strict())); }
  STDMETHODIMP put_Strict(VARIANT_BOOL value) override {
    return Guard(Source(), [&] { ex_.Strict(value != VARIANT_FALSE); });
  }

 private:
  clsOrbelinEx& ex_;
};

}  // namespace

HRESULT CreateClsOrbelinEx(REFIID iid, void** out) noexcept {
  return CreateServerObject<ClsOrbelinExObject>(iid, out);
}

}  // namespace orbelin::com
