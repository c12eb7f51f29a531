// OrbelinTest.Helper: a test-only in-process server that makes for script
// clients what their languages cannot write: arrays with other lower bounds,
// arrays of a fixed element type, arrays never sized, decimals, records,
// VT_INT and VT_I8 numbers, bare IUnknown objects, collection objects and
// plain objects. LiveObjects counts the objects it made that are still alive.
#include <windows.h>
#include <oleauto.h>
#include <olectl.h>

#include <cwchar>
#include <string>
#include <vector>

#include "test_objects.hpp"

namespace {

using orbelin::com::ComObject;
using orbelin::test::LiveTestObjects;

// {3E0B9C1A-6F2D-4B8E-A5C7-91D4E2F60B38}
constexpr CLSID kHelperClsid = {
    0x3E0B9C1A, 0x6F2D, 0x4B8E, {0xA5, 0xC7, 0x91, 0xD4, 0xE2, 0xF6, 0x0B, 0x38}};
constexpr wchar_t kHelperClsidText[] = L"{3E0B9C1A-6F2D-4B8E-A5C7-91D4E2F60B38}";
constexpr wchar_t kHelperProgId[] = L"OrbelinTest.Helper";

HMODULE g_module = nullptr;
LONG g_locks = 0;

// An argument as the script meant it: references followed.
const VARIANT& Arg(const DISPPARAMS* p, UINT i) {
  const VARIANT* v = &p->rgvarg[p->cArgs - 1 - i];
  while (v->vt == (VT_BYREF | VT_VARIANT)) v = v->pvarVal;
  return *v;
}

LONG Long(const VARIANT& v) {
  VARIANT out;
  VariantInit(&out);
  VariantChangeType(&out, const_cast<VARIANT*>(&v), 0, VT_I4);
  return out.lVal;
}

std::wstring Text(const VARIANT& v) {
  VARIANT out;
  VariantInit(&out);
  if (FAILED(VariantChangeType(&out, const_cast<VARIANT*>(&v), 0, VT_BSTR))) return L"";
  std::wstring s(out.bstrVal, SysStringLen(out.bstrVal));
  VariantClear(&out);
  return s;
}

// A decimal from a plain text of digits with at most one point: "-12.345".
DECIMAL ParseDecimal(const std::wstring& text) {
  DECIMAL d = {};
  ULONGLONG magnitude = 0;
  BYTE scale = 0;
  bool point = false;
  for (wchar_t c : text) {
    if (c == L'-') d.sign = DECIMAL_NEG;
    else if (c == L'.') point = true;
    else if (c >= L'0' && c <= L'9') {
      magnitude = magnitude * 10 + (c - L'0');
      if (point) ++scale;
    }
  }
  d.Lo64 = magnitude;
  d.scale = scale;
  return d;
}

HRESULT MakeArray(VARTYPE vt, const std::vector<SAFEARRAYBOUND>& bounds,
                  const DISPPARAMS* p, UINT first, VARIANT* out) {
  SAFEARRAY* array =
      SafeArrayCreate(vt, static_cast<UINT>(bounds.size()), const_cast<SAFEARRAYBOUND*>(bounds.data()));
  if (!array) return E_OUTOFMEMORY;
  if (bounds.size() == 1) {
    for (UINT i = first; i < p->cArgs; ++i) {
      LONG index = bounds[0].lLbound + static_cast<LONG>(i - first);
      VARIANT item;
      VariantInit(&item);
      HRESULT hr = vt == VT_VARIANT ? VariantCopyInd(&item, const_cast<VARIANT*>(&Arg(p, i)))
                                    : VariantChangeType(&item, const_cast<VARIANT*>(&Arg(p, i)), 0, vt);
      if (SUCCEEDED(hr)) {
        void* value = vt == VT_VARIANT ? static_cast<void*>(&item)
                      : vt == VT_BSTR  ? static_cast<void*>(item.bstrVal)
                                       : static_cast<void*>(&item.lVal);
        hr = SafeArrayPutElement(array, &index, value);
      }
      VariantClear(&item);
      if (FAILED(hr)) {
        SafeArrayDestroy(array);
        return hr;
      }
    }
  }
  out->vt = VT_ARRAY | vt;
  out->parray = array;
  return S_OK;
}

struct Member {
  const wchar_t* name;
  HRESULT (*call)(const DISPPARAMS* p, VARIANT* out);
};

HRESULT NeedArgs(const DISPPARAMS* p, UINT n) { return p->cArgs < n ? DISP_E_BADPARAMCOUNT : S_OK; }

const Member kMembers[] = {
    // ArrayFrom(lower, items...): a one-dimensional array of Values.
    {L"ArrayFrom", [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       std::vector<SAFEARRAYBOUND> b = {{p->cArgs - 1, Long(Arg(p, 0))}};
       return MakeArray(VT_VARIANT, b, p, 1, out);
     }},
    // Matrix(rows, cols[, lower1, lower2]): a two-dimensional array of empty Values.
    {L"Matrix", [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 2))) return DISP_E_BADPARAMCOUNT;
       LONG lower1 = p->cArgs > 2 ? Long(Arg(p, 2)) : 0;
       LONG lower2 = p->cArgs > 3 ? Long(Arg(p, 3)) : 0;
       std::vector<SAFEARRAYBOUND> b = {{static_cast<ULONG>(Long(Arg(p, 0))), lower1},
                                        {static_cast<ULONG>(Long(Arg(p, 1))), lower2}};
       DISPPARAMS none = {};
       return MakeArray(VT_VARIANT, b, &none, 0, out);
     }},
    // TextArray(items...), LongArray(items...): arrays of a fixed element type.
    {L"TextArray", [](const DISPPARAMS* p, VARIANT* out) {
       std::vector<SAFEARRAYBOUND> b = {{p->cArgs, 0}};
       return MakeArray(VT_BSTR, b, p, 0, out);
     }},
    {L"LongArray", [](const DISPPARAMS* p, VARIANT* out) {
       std::vector<SAFEARRAYBOUND> b = {{p->cArgs, 0}};
       return MakeArray(VT_I4, b, p, 0, out);
     }},
    // Unsized(): an array of Values that was never given dimensions.
    {L"Unsized", [](const DISPPARAMS*, VARIANT* out) {
       out->vt = VT_ARRAY | VT_VARIANT;
       out->parray = nullptr;
       return S_OK;
     }},
    {L"Decimal", [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->decVal = ParseDecimal(Text(Arg(p, 0)));
       out->vt = VT_DECIMAL;
       return S_OK;
     }},
    {L"IntValue", [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_INT;
       out->intVal = Long(Arg(p, 0));
       return S_OK;
     }},
    {L"LongLong", [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_I8;
       out->llVal = _wtoi64(Text(Arg(p, 0)).c_str());
       return S_OK;
     }},
    {L"Record", [](const DISPPARAMS* p, VARIANT* out) {
       orbelin::test::MakeRecord(out, p->cArgs ? Long(Arg(p, 0)) : 0);
       return S_OK;
     }},
    {L"Unknown", [](const DISPPARAMS*, VARIANT* out) {
       out->vt = VT_UNKNOWN;
       out->punkVal = new orbelin::test::BareObject;
       return S_OK;
     }},
    {L"NewObject", [](const DISPPARAMS*, VARIANT* out) {
       out->vt = VT_DISPATCH;
       out->pdispVal = new orbelin::test::PlainObject;
       return S_OK;
     }},
    // NewCollection(items...): a collection holding the items in order.
    {L"NewCollection", [](const DISPPARAMS* p, VARIANT* out) {
       auto* c = new orbelin::test::TestCollection;
       for (UINT i = 0; i < p->cArgs; ++i) c->Add(Arg(p, i));
       out->vt = VT_DISPATCH;
       out->pdispVal = c;
       return S_OK;
     }},
    {L"LiveObjects", [](const DISPPARAMS*, VARIANT* out) {
       out->vt = VT_I4;
       out->lVal = LiveTestObjects();
       return S_OK;
     }},
    // VarTypeOf(x): the variant type the helper receives, references followed.
    {L"VarTypeOf", [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_I4;
       out->lVal = Arg(p, 0).vt;
       return S_OK;
     }},
};

class Helper final : public ComObject<Helper, IDispatch>, orbelin::test::Counted {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    for (std::size_t m = 0; m < std::size(kMembers); ++m) {
      if (!_wcsicmp(names[0], kMembers[m].name)) ids[0] = static_cast<DISPID>(m + 1);
    }
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO*, UINT*) override {
    if (id < 1 || id > static_cast<DISPID>(std::size(kMembers))) return DISP_E_MEMBERNOTFOUND;
    VARIANT answer;
    VariantInit(&answer);
    DISPPARAMS none = {};
    const HRESULT hr = kMembers[id - 1].call(params ? params : &none, &answer);
    if (SUCCEEDED(hr) && result) {
      *result = answer;
    } else {
      VariantClear(&answer);
    }
    return hr;
  }
};

class Factory final : public ComObject<Factory, IClassFactory> {
 public:
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto* helper = new Helper;
    HRESULT hr = helper->QueryInterface(iid, out);
    helper->Release();
    return hr;
  }
  STDMETHODIMP LockServer(BOOL lock) override {
    if (lock) InterlockedIncrement(&g_locks);
    else InterlockedDecrement(&g_locks);
    return S_OK;
  }
};

bool SetValue(const std::wstring& key, const wchar_t* name, const std::wstring& data) {
  HKEY k;
  if (RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &k,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  LSTATUS s = RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                             static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(k);
  return s == ERROR_SUCCESS;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_module = instance;
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  *out = nullptr;
  if (clsid != kHelperClsid) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new Factory;
  HRESULT hr = factory->QueryInterface(iid, out);
  factory->Release();
  return hr;
}

STDAPI DllCanUnloadNow() { return LiveTestObjects() == 0 && g_locks == 0 ? S_OK : S_FALSE; }

STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(g_module, path, MAX_PATH);
  const std::wstring clsid = std::wstring(L"CLSID\\") + kHelperClsidText;
  bool ok = SetValue(kHelperProgId, nullptr, kHelperProgId) &&
            SetValue(std::wstring(kHelperProgId) + L"\\CLSID", nullptr, kHelperClsidText) &&
            SetValue(clsid, nullptr, kHelperProgId) &&
            SetValue(clsid + L"\\InprocServer32", nullptr, path) &&
            SetValue(clsid + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
  return ok ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
  RegDeleteTreeW(HKEY_CLASSES_ROOT, kHelperProgId);
  RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + kHelperClsidText).c_str());
  return S_OK;
}
