// The DLL's run-time entry points: the class factories of both classes, the
// unload check, the module's path and type libraries, and the error channel.
#include <initguid.h>  // defines the GUIDs the generated header declares

#include <olectl.h>

#include <new>
#include <string>

#include "OrbelinEx.h"  // and Orbelin.h, which it includes
#include "automation/com/com_base.hpp"
#include "automation/com/server.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/internal/libraries.hpp"

namespace orbelin::com {
namespace {

HMODULE g_module = nullptr;

// LockServer(TRUE) calls not yet balanced by LockServer(FALSE).
LONG g_server_locks = 0;

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

using CreateFunction = HRESULT (*)(REFIID, void**) noexcept;

// A class factory counts as a live object of the module (ComObject), so a
// client holding one keeps the DLL loaded. The locks of both classes'
// factories count together.
class ComClassFactory final : public ComObject<ComClassFactory, IClassFactory> {
 public:
  explicit ComClassFactory(CreateFunction create) noexcept : create_(create) {}

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(iid, out);
  }

  // An unlock without a matching lock is ignored: a client cannot drive the
  // count below zero and have the module unloaded under another client.
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock) {
      InterlockedIncrement(&g_server_locks);
      return S_OK;
    }
    for (LONG held = g_server_locks; held > 0;) {
      const LONG seen = InterlockedCompareExchange(&g_server_locks, held - 1, held);
      if (seen == held) break;
      held = seen;
    }
    return S_OK;
  }

 private:
  CreateFunction create_;
};

}  // namespace

HMODULE ModuleHandle() noexcept { return g_module; }

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(g_module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

int TypeLibResource(const automation::TypeLibraryInfo& library) noexcept {
  int resource = 1;
  for (const automation::TypeLibraryInfo* t : automation::kLibraries) {
    if (t == &library) return resource;
    ++resource;
  }
  return 0;
}

std::wstring TypeLibPath(int resource) {
  std::wstring path = ModulePath();
  if (resource > 1) path += L"\\" + std::to_wstring(resource);
  return path;
}

HRESULT LoadServerTypeLib(ITypeLib** out, int resource) noexcept {
  try {
    return LoadTypeLibEx(TypeLibPath(resource).c_str(), REGKIND_NONE, out);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ErrorStatus(std::int32_t number) noexcept {
  return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number & 0xFFFF);
}

HRESULT ReportError(std::int32_t number, std::u16string_view description,
                    std::u16string_view source_name) noexcept {
  ComPtr<ICreateErrorInfo> create;
  if (SUCCEEDED(CreateErrorInfo(create.Put()))) {
    try {
      std::wstring text = Wide(description);
      std::wstring source = Wide(source_name);
      create->SetDescription(text.data());
      create->SetSource(source.data());
    } catch (...) {
    }
    if (auto info = create.As<IErrorInfo>(IID_IErrorInfo)) SetErrorInfo(0, info.get());
  }
  return ErrorStatus(number);
}

}  // namespace orbelin::com

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    orbelin::com::g_module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  orbelin::com::CreateFunction create = nullptr;
  if (clsid == CLSID_clsOrbelin) create = orbelin::com::CreateClsOrbelin;
  if (clsid == CLSID_clsOrbelinEx) create = orbelin::com::CreateClsOrbelinEx;
  if (!create) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) orbelin::com::ComClassFactory(create);
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

// S_OK only when no object of the module (instance or factory) is alive, no
// lock is held and the portable layer holds no instance either.
STDAPI DllCanUnloadNow() {
  using namespace orbelin::com;
  const bool idle = ModuleObjectCount() == 0 &&
                    InterlockedCompareExchange(&g_server_locks, 0, 0) == 0 &&
                    orbelin::CanUnloadNow();
  return idle ? S_OK : S_FALSE;
}
