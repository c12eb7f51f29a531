// The DLL's entry points: the class factory, the unload check and the
// registration of the class and its type library.
#include <initguid.h>  // defines the GUIDs the generated header declares

#include <olectl.h>

#include <string>
#include <vector>

#include "automation/com/com_base.hpp"
#include "automation/com/server.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/internal/orbelin_library.hpp"
#include "orbelin_idl.h"

namespace orbelin::com {
namespace {

HMODULE g_module = nullptr;

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::wstring Braced(std::u16string_view guid) { return L"{" + Wide(guid) + L"}"; }

class ComClassFactory final : public ComObject<ComClassFactory, IClassFactory> {
 public:
  explicit ComClassFactory(const ClassFactory& portable) noexcept : portable_(portable) {}

  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return CreateClsOrbelin(iid, out);
  }

  STDMETHODIMP LockServer(BOOL lock) override {
    portable_.LockServer(lock != FALSE);
    return S_OK;
  }

 private:
  const ClassFactory& portable_;
};

// One registry value: a key below HKEY_CLASSES_ROOT, a value name (empty for
// the default value) and its text.
struct RegistryEntry {
  std::wstring key;
  std::wstring name;
  std::wstring data;
};

// Everything DllRegisterServer writes besides the type library's own keys.
// The first key of each tree is what DllUnregisterServer removes.
std::vector<RegistryEntry> ClassEntries(const std::wstring& path) {
  const auto& library = automation::TypeLibrary();
  const auto& cls = automation::kClsOrbelinClass;
  const std::wstring prog_id = Wide(cls.prog_id);
  const std::wstring clsid_key = L"CLSID\\" + Braced(cls.guid);
  const std::wstring version =
      std::to_wstring(library.major_version) + L"." + std::to_wstring(library.minor_version);
  return {
      {prog_id, L"", prog_id},
      {prog_id + L"\\CLSID", L"", Braced(cls.guid)},
      {clsid_key, L"", prog_id},
      {clsid_key + L"\\InprocServer32", L"", path},
      {clsid_key + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
      {clsid_key + L"\\ProgID", L"", prog_id},
      {clsid_key + L"\\TypeLib", L"", Braced(library.library_guid)},
      {clsid_key + L"\\VERSION", L"", version},
  };
}

std::vector<std::wstring> ClassTrees() {
  const auto& cls = automation::kClsOrbelinClass;
  return {Wide(cls.prog_id), L"CLSID\\" + Braced(cls.guid)};
}

bool WriteEntry(const RegistryEntry& e) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, e.key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const auto bytes = static_cast<DWORD>((e.data.size() + 1) * sizeof(wchar_t));
  const LSTATUS status = RegSetValueExW(key, e.name.empty() ? nullptr : e.name.c_str(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(e.data.c_str()), bytes);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

void RemoveClassTrees() {
  for (const std::wstring& tree : ClassTrees()) RegDeleteTreeW(HKEY_CLASSES_ROOT, tree.c_str());
}

HRESULT UnregisterLibrary() {
  const auto& library = automation::TypeLibrary();
  HRESULT hr = UnRegisterTypeLib(LIBID_Orbelin, library.major_version, library.minor_version,
                                 library.lcid, SYS_WIN64);
  // Nothing to remove is not a failure.
  if (hr == TYPE_E_REGISTRYACCESS || hr == TYPE_E_CANTLOADLIBRARY) hr = S_OK;
  // The version keys are gone now; the library's own key goes with its last one.
  const std::wstring library_key = L"TypeLib\\" + Braced(library.library_guid);
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, library_key.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD subkeys = 0;
    RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
    RegCloseKey(key);
    if (subkeys == 0) RegDeleteKeyW(HKEY_CLASSES_ROOT, library_key.c_str());
  }
  return hr;
}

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

HRESULT LoadServerTypeLib(ITypeLib** out) noexcept {
  try {
    return LoadTypeLibEx(ModulePath().c_str(), REGKIND_NONE, out);
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

HRESULT ErrorStatus(std::int32_t number) noexcept {
  return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, number & 0xFFFF);
}

HRESULT ReportError(std::int32_t number, std::u16string_view description) noexcept {
  ComPtr<ICreateErrorInfo> create;
  if (SUCCEEDED(CreateErrorInfo(create.Put()))) {
    try {
      std::wstring text = Wide(description);
      create->SetDescription(text.data());
    } catch (...) {
    }
    if (auto info = create.As<IErrorInfo>(IID_IErrorInfo)) SetErrorInfo(0, info.get());
  }
  return ErrorStatus(number);
}

}  // namespace orbelin::com

using orbelin::com::ComPtr;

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
  if (clsid != CLSID_clsOrbelin) return CLASS_E_CLASSNOTAVAILABLE;
  const orbelin::ClassFactory* portable = orbelin::ClassFactory::Find(u"Orbelin.clsOrbelin");
  if (!portable) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new (std::nothrow) orbelin::com::ComClassFactory(*portable);
  if (!factory) return E_OUTOFMEMORY;
  const HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

STDAPI DllCanUnloadNow() { return orbelin::CanUnloadNow() ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  using namespace orbelin::com;
  try {
    const std::wstring path = ModulePath();
    if (path.empty()) return SELFREG_E_CLASS;
    ComPtr<ITypeLib> library;
    HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put());
    std::wstring library_path = path;  // RegisterTypeLib takes a writable string
    if (SUCCEEDED(hr)) hr = RegisterTypeLib(library.get(), library_path.data(), nullptr);
    if (FAILED(hr)) return SELFREG_E_TYPELIB;
    for (const RegistryEntry& e : ClassEntries(path)) {
      if (!WriteEntry(e)) {
        RemoveClassTrees();
        UnregisterLibrary();
        return SELFREG_E_CLASS;
      }
    }
    return S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

STDAPI DllUnregisterServer() {
  using namespace orbelin::com;
  try {
    RemoveClassTrees();
    return FAILED(UnregisterLibrary()) ? SELFREG_E_TYPELIB : S_OK;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}
