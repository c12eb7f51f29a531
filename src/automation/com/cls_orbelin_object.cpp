// The COM object behind clsOrbelin: the dual interface _clsOrbelin over the
// shared methods (cls_orbelin_methods.hpp).
#include <memory>
#include <new>

#include "Orbelin.h"
#include "automation/com/cls_orbelin_methods.hpp"
#include "automation/com/server.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/internal/orbelin_library.hpp"

namespace orbelin::com {
namespace {

class ClsOrbelinObject final : public ClsOrbelinMethods<ClsOrbelinObject, _clsOrbelin> {
 public:
  static constexpr const IID& kInterfaceId = IID__clsOrbelin;
  static constexpr int kTypeLibResource = 1;
  static constexpr std::u16string_view kProgId = automation::kClsOrbelinClass.prog_id;

  explicit ClsOrbelinObject(std::unique_ptr<AutomationObject> object) noexcept
      : ClsOrbelinMethods(std::move(object)) {}

  void* QueryExtra(REFIID iid) noexcept {
    return iid == IID_IDispatch ? static_cast<_clsOrbelin*>(this) : nullptr;
  }
};

}  // namespace

HRESULT CreateClsOrbelin(REFIID iid, void** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  try {
    const ClassFactory* factory = ClassFactory::Find(ClsOrbelinObject::kProgId);
    if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
    auto* object = new ClsOrbelinObject(factory->CreateInstance());
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace orbelin::com
