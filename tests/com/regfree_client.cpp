// A client that uses Orbelin.dll with nothing registered: its application
// manifest (regfree_client.manifest.in, embedded as resource 1) names the
// component's assembly, whose manifest sits beside the DLL in the client's
// folder. Each class is created by its CLSID and by its ProgID and called
// early-bound (clsOrbelinEx through _clsOrbelin too, and its type information
// read, which refers to the other library); prints each step and exits 1 when
// one fails.
#include <initguid.h>

#include <windows.h>

#include <olectl.h>

#include <cstdio>
#include <string>

#include "OrbelinEx.h"  // and Orbelin.h, which it includes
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

// clsOrbelinEx: its own members, and its interface's base found in the
// Orbelin library through the activation context.
bool ExWorks(const char* how, const CLSID& clsid) {
  if (!Works(how, clsid)) return false;
  ComPtr<_clsOrbelinEx> b;
  ComPtr<ITypeInfo> info, table, base;
  HREFTYPE ref = 0;
  Bstr table_name(u"T"), sql;
  VARIANT_BOOL strict = VARIANT_FALSE;
  if (!Step("CoCreateInstance _clsOrbelinEx",
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID__clsOrbelinEx,
                             reinterpret_cast<void**>(b.Put()))) ||
      !Step("put_Strict", b->put_Strict(VARIANT_TRUE)) ||
      !Step("get_Strict", b->get_Strict(&strict)) ||
      !Step("AddTable", b->AddTable(table_name.get())) ||
      !Step("get_ParameterizedSQL", b->get_ParameterizedSQL(sql.Put())) ||
      !Step("GetTypeInfo", b->GetTypeInfo(0, 1033, info.Put())) ||
      !Step("the interface table", info->GetRefTypeOfImplType(-1, &ref)) ||
      !Step("GetRefTypeInfo", info->GetRefTypeInfo(ref, table.Put())) ||
      !Step("its base", table->GetRefTypeOfImplType(0, &ref)) ||
      !Step("the base from the Orbelin library", table->GetRefTypeInfo(ref, base.Put()))) {
    return false;
  }
  Bstr name;
  base->GetDocumentation(MEMBERID_NIL, name.Put(), nullptr, nullptr, nullptr);
  const std::wstring base_name(name.get(), SysStringLen(name.get()));
  const std::wstring text(sql.get(), SysStringLen(sql.get()));
  std::printf("ParameterizedSQL = %ls, base %ls\n", text.c_str(), base_name.c_str());
  return strict == VARIANT_TRUE && text == L"SELECT * FROM T" && base_name == L"_clsOrbelin";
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
  ok = ExWorks("clsOrbelinEx's CLSID", CLSID_clsOrbelinEx) && ok;
  ok = Step("CLSIDFromProgID", CLSIDFromProgID(L"OrbelinEx.clsOrbelinEx", &clsid)) &&
       ExWorks("clsOrbelinEx's ProgID", clsid) && ok;
  CoUninitialize();
  std::printf("registration-free: %s\n", ok ? "ok" : "FAILED");
  return ok ? 0 : 1;
}
