// The COM object behind clsOrbelin: the dual interface _clsOrbelin over the
// shared methods (cls_orbelin_methods.hpp).
#include <memory>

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
  return CreateServerObject<ClsOrbelinObject>(iid, out);
}

}  // namespace orbelin::com
