// The class factories of clsOrbelin and clsOrbelinEx and the process-wide
// counts behind DllCanUnloadNow.
#include <atomic>
#include <variant>

#include "base/text_util.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/internal/orbelin_ex_library.hpp"
#include "orbelin/internal/orbelin_library.hpp"

namespace orbelin {
namespace {

// Instances may be created and released on several threads of one process
// (one apartment each), so the counts are atomic.
std::atomic<std::int32_t> live_objects{0};
std::atomic<std::int32_t> server_locks{0};

// A GUID as "{...}" or bare, compared without regard to letter case.
bool SameGuid(std::u16string_view given, std::u16string_view guid) noexcept {
  if (given.size() == guid.size() + 2 && given.front() == u'{' && given.back() == u'}') {
    given = given.substr(1, guid.size());
  }
  return internal::EqualsNoCase(given, guid);
}

const automation::ClassInfo& Described(DispatchInterface kind) noexcept {
  return kind == DispatchInterface::kClsOrbelinEx ? automation::kClsOrbelinExClass
                                                  : automation::kClsOrbelinClass;
}

}  // namespace

AutomationObject::AutomationObject(DispatchInterface kind)
    : builder_(kind == DispatchInterface::kClsOrbelinEx
                   ? std::variant<clsOrbelin, clsOrbelinEx>(std::in_place_type<clsOrbelinEx>)
                   : std::variant<clsOrbelin, clsOrbelinEx>(std::in_place_type<clsOrbelin>)) {
  live_objects.fetch_add(1, std::memory_order_relaxed);
}

AutomationObject::~AutomationObject() { live_objects.fetch_sub(1, std::memory_order_relaxed); }

const ClassFactory* ClassFactory::Find(std::u16string_view prog_id_or_class_id) noexcept {
  static constexpr ClassFactory kFactories[] = {ClassFactory(DispatchInterface::kClsOrbelin),
                                                ClassFactory(DispatchInterface::kClsOrbelinEx)};
  for (const ClassFactory& factory : kFactories) {
    const automation::ClassInfo& cls = Described(factory.kind_);
    if (internal::EqualsNoCase(prog_id_or_class_id, cls.prog_id) ||
        SameGuid(prog_id_or_class_id, cls.guid)) {
      return &factory;
    }
  }
  return nullptr;
}

std::u16string_view ClassFactory::prog_id() const noexcept { return Described(kind_).prog_id; }

std::u16string_view ClassFactory::class_id() const noexcept { return Described(kind_).guid; }

std::unique_ptr<AutomationObject> ClassFactory::CreateInstance() const {
  return std::unique_ptr<AutomationObject>(new AutomationObject(kind_));
}

void ClassFactory::LockServer(bool lock) const noexcept {
  server_locks.fetch_add(lock ? 1 : -1, std::memory_order_relaxed);
}

std::int32_t LiveObjectCount() noexcept { return live_objects.load(std::memory_order_relaxed); }

std::int32_t ServerLockCount() noexcept { return server_locks.load(std::memory_order_relaxed); }

bool CanUnloadNow() noexcept { return LiveObjectCount() == 0 && ServerLockCount() == 0; }

}  // namespace orbelin
