// Registration of the server's classes and type libraries: machine-wide
// (DllRegisterServer, DllUnregisterServer) or for the current user
// (DllInstall with "user", as regsvr32 /n /i:user calls it).
//
// A 32-bit and a 64-bit build of the DLL can be registered side by side.
// Each writes its own registry view (the CLSID tree with InprocServer32 naming
// its own file, its own win32 or win64 type-library key) and removes only
// that view's entries; the keys both views share (the ProgID, the interface
// keys, the type library's version key) stay while the other view still
// registers the class, and go with the last one.
#include <olectl.h>

#include <string>
#include <vector>

#include "automation/com/com_base.hpp"
#include "automation/com/server.hpp"
#include "orbelin/internal/libraries.hpp"

// The per-user forms of the type-library registration are in oleaut32 but
// not in mingw-w64's headers.
extern "C" HRESULT WINAPI RegisterTypeLibForUser(ITypeLib* library, OLECHAR* path,
                                                 OLECHAR* help_dir);
extern "C" HRESULT WINAPI UnRegisterTypeLibForUser(REFGUID library, WORD major, WORD minor,
                                                   LCID lcid, SYSKIND syskind);

namespace orbelin::com {
namespace {

constexpr bool k64Bit = sizeof(void*) == 8;
constexpr SYSKIND kSysKind = k64Bit ? SYS_WIN64 : SYS_WIN32;
constexpr REGSAM kOwnView = k64Bit ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
constexpr REGSAM kOtherView = k64Bit ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
constexpr const wchar_t* kPlatformKey = k64Bit ? L"win64" : L"win32";
constexpr const wchar_t* kAutomationProxy = L"{00020424-0000-0000-C000-000000000046}";

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
std::wstring Braced(std::u16string_view guid) { return L"{" + Wide(guid) + L"}"; }

// One creatable class and the type library that describes it; each library
// of automation::kLibraries is a row with its classes.
struct ClassRow {
  std::wstring prog_id;
  std::wstring clsid;  // braced
};

struct LibraryRow {
  std::wstring libid;  // braced
  std::wstring version;
  std::wstring lcid;  // as the TypeLib key names it: hexadecimal
  GUID guid;
  WORD major;
  WORD minor;
  LCID lcid_number;
  int resource;                          // its TYPELIB resource in the DLL
  std::vector<std::wstring> interfaces;  // braced
  std::vector<ClassRow> classes;
};

// Every library of the component with its classes and interfaces.
std::vector<LibraryRow> Libraries() {
  std::vector<LibraryRow> rows;
  for (const automation::TypeLibraryInfo* t : automation::kLibraries) {
    LibraryRow row;
    row.libid = Braced(t->library_guid);
    row.version = std::to_wstring(t->major_version) + L"." + std::to_wstring(t->minor_version);
    wchar_t lcid[16];
    wsprintfW(lcid, L"%x", static_cast<unsigned>(t->lcid));
    row.lcid = lcid;
    CLSIDFromString(row.libid.c_str(), &row.guid);
    row.major = t->major_version;
    row.minor = t->minor_version;
    row.lcid_number = t->lcid;
    row.resource = TypeLibResource(*t);
    for (const automation::InterfaceInfo* i : t->interfaces)
      row.interfaces.push_back(Braced(i->guid));
    for (const automation::ClassInfo& c : t->classes)
      row.classes.push_back({Wide(c.prog_id), Braced(c.guid)});
    rows.push_back(std::move(row));
  }
  return rows;
}

// Where the classes are written: HKLM\Software\Classes machine-wide,
// HKCU\Software\Classes for the current user. HKEY_CLASSES_ROOT itself is not
// used for writing, since it writes to the user's tree where a key exists
// there.
struct Scope {
  HKEY root;
  bool per_user;
};

const Scope kMachine{HKEY_LOCAL_MACHINE, false};
const Scope kUser{HKEY_CURRENT_USER, true};

std::wstring ClassesKey(const std::wstring& key) { return L"Software\\Classes\\" + key; }

struct RegistryEntry {
  std::wstring key;
  std::wstring name;  // empty for the default value
  std::wstring data;
};

std::vector<RegistryEntry> ClassEntries(const LibraryRow& library, const ClassRow& c,
                                        const std::wstring& path) {
  const std::wstring clsid_key = L"CLSID\\" + c.clsid;
  return {
      {c.prog_id, L"", c.prog_id},
      {c.prog_id + L"\\CLSID", L"", c.clsid},
      {clsid_key, L"", c.prog_id},
      {clsid_key + L"\\InprocServer32", L"", path},
      {clsid_key + L"\\InprocServer32", L"ThreadingModel", L"Apartment"},
      {clsid_key + L"\\ProgID", L"", c.prog_id},
      {clsid_key + L"\\TypeLib", L"", library.libid},
      {clsid_key + L"\\VERSION", L"", library.version},
  };
}

bool WriteEntry(const Scope& scope, const RegistryEntry& e) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(scope.root, ClassesKey(e.key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE | kOwnView, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const auto bytes = static_cast<DWORD>((e.data.size() + 1) * sizeof(wchar_t));
  const LSTATUS status = RegSetValueExW(key, e.name.empty() ? nullptr : e.name.c_str(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(e.data.c_str()), bytes);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

bool KeyExists(const Scope& scope, const std::wstring& key, REGSAM view) {
  HKEY handle = nullptr;
  if (RegOpenKeyExW(scope.root, ClassesKey(key).c_str(), 0, KEY_READ | view, &handle) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(handle);
  return true;
}

// Deletes key and everything below it in one view. RegDeleteTreeW has no view
// argument, so the key is opened in the view first.
void DeleteTree(const Scope& scope, const std::wstring& key, REGSAM view) {
  HKEY handle = nullptr;
  const std::wstring full = ClassesKey(key);
  if (RegOpenKeyExW(scope.root, full.c_str(), 0, KEY_ALL_ACCESS | view, &handle) != ERROR_SUCCESS)
    return;
  RegDeleteTreeW(handle, nullptr);
  RegCloseKey(handle);
  RegDeleteKeyExW(scope.root, full.c_str(), view, 0);
}

void DeleteTreeInBothViews(const Scope& scope, const std::wstring& key) {
  DeleteTree(scope, key, kOwnView);
  DeleteTree(scope, key, kOtherView);
}

// True when the other bitness has the library's classes registered in its view.
bool OtherViewRegisters(const Scope& scope, const LibraryRow& library) {
  for (const ClassRow& c : library.classes) {
    if (KeyExists(scope, L"CLSID\\" + c.clsid + L"\\InprocServer32", kOtherView)) return true;
  }
  return false;
}

void Unregister(const Scope& scope) {
  for (const LibraryRow& library : Libraries()) {
    for (const ClassRow& c : library.classes) DeleteTree(scope, L"CLSID\\" + c.clsid, kOwnView);
    const std::wstring library_key = L"TypeLib\\" + library.libid;
    const std::wstring version_key = library_key + L"\\" + library.version;
    if (OtherViewRegisters(scope, library)) {
      // Only this bitness's own type-library key goes.
      DeleteTree(scope, version_key + L"\\" + library.lcid + L"\\" + kPlatformKey, kOwnView);
      continue;
    }
    // The last bitness: the platform removes what it wrote, wherever it wrote
    // it, and whatever it leaves of the shared keys goes by hand. Nothing to
    // remove is not a failure.
    if (scope.per_user) {
      UnRegisterTypeLibForUser(library.guid, library.major, library.minor, library.lcid_number,
                               kSysKind);
    } else {
      UnRegisterTypeLib(library.guid, library.major, library.minor, library.lcid_number, kSysKind);
    }
    DeleteTreeInBothViews(scope, library_key);
    for (const std::wstring& iid : library.interfaces)
      DeleteTreeInBothViews(scope, L"Interface\\" + iid);
    for (const ClassRow& c : library.classes) DeleteTreeInBothViews(scope, c.prog_id);
  }
}

// Registers one type library from its resource, under the path that loads
// it ("...\Orbelin.dll" for the first, "...\Orbelin.dll\2" for the second), so
// that LoadRegTypeLib finds each library in the same file. A library that
// refers to another is registered after it.
HRESULT RegisterLibrary(const Scope& scope, const LibraryRow& library) {
  ComPtr<ITypeLib> type_library;
  HRESULT hr = LoadServerTypeLib(type_library.Put(), library.resource);
  std::wstring library_path = TypeLibPath(library.resource);  // taken as a writable string
  if (SUCCEEDED(hr)) {
    hr = scope.per_user ? RegisterTypeLibForUser(type_library.get(), library_path.data(), nullptr)
                        : RegisterTypeLib(type_library.get(), library_path.data(), nullptr);
  }
  return hr;
}

HRESULT Register(const Scope& scope) {
  const std::wstring path = ModulePath();
  if (path.empty()) return SELFREG_E_CLASS;
  for (const LibraryRow& library : Libraries()) {
    if (FAILED(RegisterLibrary(scope, library))) {
      Unregister(scope);
      return SELFREG_E_TYPELIB;
    }
  }
  for (const LibraryRow& library : Libraries()) {
    for (const ClassRow& c : library.classes) {
      for (const RegistryEntry& e : ClassEntries(library, c, path)) {
        if (!WriteEntry(scope, e)) {
          Unregister(scope);
          return SELFREG_E_CLASS;
        }
      }
    }
  }
  return S_OK;
}

template <class F>
HRESULT Guarded(F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace
}  // namespace orbelin::com

STDAPI DllRegisterServer() {
  return orbelin::com::Guarded([] { return orbelin::com::Register(orbelin::com::kMachine); });
}

STDAPI DllUnregisterServer() {
  return orbelin::com::Guarded([] {
    orbelin::com::Unregister(orbelin::com::kMachine);
    return S_OK;
  });
}

// regsvr32 /n /i:user calls DllInstall(TRUE, L"user"), regsvr32 /u /n /i:user
// DllInstall(FALSE, L"user"). An empty command line means machine-wide.
STDAPI DllInstall(BOOL install, LPCWSTR command_line) {
  using namespace orbelin::com;
  const bool empty = !command_line || !*command_line;
  if (!empty && lstrcmpiW(command_line, L"user") != 0) return E_INVALIDARG;
  const Scope& scope = empty ? kMachine : kUser;
  return Guarded([&] {
    if (install) return Register(scope);
    Unregister(scope);
    return S_OK;
  });
}
