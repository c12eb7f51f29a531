// A client that uses Orbelin.dll with nothing registered: its application
// manifest (regfree_client.manifest.in, embedded as resource 1) names the
// component's assembly, whose manifest sits beside the DLL in the client's
// folder. The class is created by its CLSID and by its ProgID and called
// early-bound; prints each step and exits 1 when one fails.
#include <initguid.h>

#include <windows.h>

#include <olectl.h>

#include <cstdio>
#include <string>

#include "Orbelin.h"
#include "automation/com/com_base.hpp"

namespace {

using orbelin::com::Bstr;
using orbelin::com::ComPtr;

bool Step(const char* what, HRESULT hr) {
  std::printf("%s: 0x%08lX\n", what, static_cast<unsigned long>(hr));
  return SUCCEEDED(hr);
}

// Creates the class from clsid and reads a statement through it.
bool Works(const char* how, const CLSID& clsid) {
  std::printf("-- created by %s\n", how);
  ComPtr<_clsOrbelin> b;
  ComPtr<ITypeInfo> info;
  Bstr table(u"Customers"), sql;
  if (!Step("CoCreateInstance",
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID__clsOrbelin,
                             reinterpret_cast<void**>(b.Put()))) ||
      !Step("AddTable", b->AddTable(table.get())) || !Step("SQL", b->get_SQL(sql.Put())) ||
      !Step("GetTypeInfo", b->GetTypeInfo(0, 1033, info.Put()))) {
    return false;
  }
  const std::wstring text(sql.get(), SysStringLen(sql.get()));
  std::printf("SQL = %ls\n", text.c_str());
  return text == L"SELECT * FROM Customers";
}

}  // namespace

int main() {
  CoInitialize(nullptr);
  HKEY key;
  const bool registered =
      RegOpenKeyExW(HKEY_CLASSES_ROOT, L"Orbelin.clsOrbelin", 0, KEY_READ, &key) == ERROR_SUCCESS;
  if (registered) RegCloseKey(key);
  std::printf("registered: %s\n", registered ? "yes" : "no");
  bool ok = !registered && Works("CLSID", CLSID_clsOrbelin);
  // The activation context may hand out a CLSID of its own for the ProgID
  // (wine does, a new one per process) that creates the class it names.
  CLSID clsid = {};
  ok = Step("CLSIDFromProgID", CLSIDFromProgID(L"Orbelin.clsOrbelin", &clsid)) &&
       Works("ProgID", clsid) && ok;
  CoUninitialize();
  std::printf("registration-free: %s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
