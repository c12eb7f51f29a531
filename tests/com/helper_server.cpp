// OrbelinTest.Helper: a test-only in-process server that makes for script
// clients what their languages cannot write: arrays with other lower bounds,
// arrays of a fixed element type, arrays never sized, decimals, records,
// VT_INT and VT_I8 numbers, bare IUnknown objects, collection objects and
// plain objects; and the call-script literal of a value (Literal).
// LiveObjects counts the objects it made that are still alive.
#include <windows.h>

#include <oleauto.h>
#include <olectl.h>

#include <climits>
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

#include "call_script_literal.hpp"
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
LONG g_helpers = 0;  // helpers alive; not among LiveObjects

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

// A decimal from a plain text of digits with at most one point: "-12.340"
// keeps its three places. Up to 96 bits of magnitude, kept as three 32-bit
// words (lowest first) and multiplied by ten with explicit carries; digits
// beyond 96 bits are dropped.
DECIMAL ParseDecimal(const std::wstring& text) {
  DECIMAL d = {};
  std::uint32_t words[3] = {};
  BYTE scale = 0;
  bool point = false;
  for (wchar_t c : text) {
    if (c == L'-') {
      d.sign = DECIMAL_NEG;
    } else if (c == L'.') {
      point = true;
    } else if (c >= L'0' && c <= L'9') {
      std::uint64_t carry = static_cast<std::uint64_t>(c - L'0');
      for (std::uint32_t& w : words) {
        const std::uint64_t product = std::uint64_t{w} * 10 + carry;
        w = static_cast<std::uint32_t>(product);
        carry = product >> 32;
      }
      if (point) ++scale;
    }
  }
  d.Lo64 = (std::uint64_t{words[1]} << 32) | words[0];
  d.Hi32 = words[2];
  d.scale = scale;
  return d;
}

HRESULT MakeArray(VARTYPE vt, const std::vector<SAFEARRAYBOUND>& bounds, const DISPPARAMS* p,
                  UINT first, VARIANT* out) {
  SAFEARRAY* array = SafeArrayCreate(vt, static_cast<UINT>(bounds.size()),
                                     const_cast<SAFEARRAYBOUND*>(bounds.data()));
  if (!array) return E_OUTOFMEMORY;
  if (bounds.size() == 1) {
    for (UINT i = first; i < p->cArgs; ++i) {
      LONG index = bounds[0].lLbound + static_cast<LONG>(i - first);
      VARIANT item;
      VariantInit(&item);
      HRESULT hr = vt == VT_VARIANT
                       ? VariantCopyInd(&item, const_cast<VARIANT*>(&Arg(p, i)))
                       : VariantChangeType(&item, const_cast<VARIANT*>(&Arg(p, i)), 0, vt);
      if (SUCCEEDED(hr)) {
        // SafeArrayPutElement takes a BSTR or an interface itself, any other
        // element by the address of its payload.
        void* value = vt == VT_VARIANT                        ? static_cast<void*>(&item)
                      : vt == VT_BSTR                         ? static_cast<void*>(item.bstrVal)
                      : vt == VT_DISPATCH || vt == VT_UNKNOWN ? static_cast<void*>(item.punkVal)
                      : vt == VT_DECIMAL                      ? static_cast<void*>(&item.decVal)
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
    {L"ArrayFrom",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       std::vector<SAFEARRAYBOUND> b = {{p->cArgs - 1, Long(Arg(p, 0))}};
       return MakeArray(VT_VARIANT, b, p, 1, out);
     }},
    // Matrix(rows, cols[, lower1, lower2]): a two-dimensional array of empty Values.
    {L"Matrix",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 2))) return DISP_E_BADPARAMCOUNT;
       LONG lower1 = p->cArgs > 2 ? Long(Arg(p, 2)) : 0;
       LONG lower2 = p->cArgs > 3 ? Long(Arg(p, 3)) : 0;
       std::vector<SAFEARRAYBOUND> b = {{static_cast<ULONG>(Long(Arg(p, 0))), lower1},
                                        {static_cast<ULONG>(Long(Arg(p, 1))), lower2}};
       DISPPARAMS none = {};
       return MakeArray(VT_VARIANT, b, &none, 0, out);
     }},
    // TextArray(items...), LongArray(items...): arrays of a fixed element type.
    {L"TextArray",
     [](const DISPPARAMS* p, VARIANT* out) {
       std::vector<SAFEARRAYBOUND> b = {{p->cArgs, 0}};
       return MakeArray(VT_BSTR, b, p, 0, out);
     }},
    {L"LongArray",
     [](const DISPPARAMS* p, VARIANT* out) {
       std::vector<SAFEARRAYBOUND> b = {{p->cArgs, 0}};
       return MakeArray(VT_I4, b, p, 0, out);
     }},
    // TypedArray(vt, items...): an array of that element type, lower bound 0.
    {L"TypedArray",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       std::vector<SAFEARRAYBOUND> b = {{p->cArgs - 1, 0}};
       return MakeArray(static_cast<VARTYPE>(Long(Arg(p, 0))), b, p, 1, out);
     }},
    // Unsized(): an array of Values that was never given dimensions.
    {L"Unsized",
     [](const DISPPARAMS*, VARIANT* out) {
       out->vt = VT_ARRAY | VT_VARIANT;
       out->parray = nullptr;
       return S_OK;
     }},
    {L"Decimal",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->decVal = ParseDecimal(Text(Arg(p, 0)));
       out->vt = VT_DECIMAL;
       return S_OK;
     }},
    // Scalars from exact texts, so that no locale and no rounding of the
    // script engine comes between: Int16("-5"), Byte("9"), IntPtr("7") (VT_INT,
    // or VT_I8 when it does not fit), Single("0.1"), Double("2.5E-3"),
    // CurrencyUnits("123400") (12.34), Date("46378.4375"), ErrorCode("5"),
    // Missing() (the omitted-argument error code).
    {L"Int16",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_I2;
       out->iVal = static_cast<SHORT>(_wtoi(Text(Arg(p, 0)).c_str()));
       return S_OK;
     }},
    {L"Byte",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_UI1;
       out->bVal = static_cast<BYTE>(_wtoi(Text(Arg(p, 0)).c_str()));
       return S_OK;
     }},
    {L"IntPtr",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       const long long n = _wtoi64(Text(Arg(p, 0)).c_str());
       if (n >= INT_MIN && n <= INT_MAX) {
         out->vt = VT_INT;
         out->intVal = static_cast<INT>(n);
       } else {
         out->vt = VT_I8;
         out->llVal = n;
       }
       return S_OK;
     }},
    {L"Single",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_R4;
       out->fltVal = static_cast<FLOAT>(wcstod(Text(Arg(p, 0)).c_str(), nullptr));
       return S_OK;
     }},
    {L"Double",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_R8;
       out->dblVal = wcstod(Text(Arg(p, 0)).c_str(), nullptr);
       return S_OK;
     }},
    {L"CurrencyUnits",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_CY;
       out->cyVal.int64 = _wtoi64(Text(Arg(p, 0)).c_str());
       return S_OK;
     }},
    {L"Date",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_DATE;
       out->date = wcstod(Text(Arg(p, 0)).c_str(), nullptr);
       return S_OK;
     }},
    {L"ErrorCode",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_ERROR;
       out->scode = static_cast<SCODE>(_wtoi64(Text(Arg(p, 0)).c_str()));
       return S_OK;
     }},
    // Utf16("0047 00FC"): the text of these UTF-16 code units.
    {L"Utf16",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       std::wstring codes = Text(Arg(p, 0)), text;
       for (std::size_t at = 0; at < codes.size();) {
         wchar_t* end = nullptr;
         text.push_back(static_cast<wchar_t>(wcstoul(codes.c_str() + at, &end, 16)));
         at = static_cast<std::size_t>(end - codes.c_str());
         while (at < codes.size() && codes[at] == L' ') ++at;
       }
       out->vt = VT_BSTR;
       out->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
       return S_OK;
     }},
    // Escape(text): the text with each code unit beyond ASCII written as
    // \uXXXX and each backslash doubled; wine's cscript prints only its
    // ANSI code page.
    {L"Escape",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       std::wstring text = Text(Arg(p, 0)), escaped;
       for (wchar_t c : text) {
         if (c == L'\\') {
           escaped += L"\\\\";
         } else if (c < 0x80) {
           escaped.push_back(c);
         } else {
           wchar_t code[8];
           swprintf(code, 8, L"\\u%04X", static_cast<unsigned>(c));
           escaped += code;
         }
       }
       out->vt = VT_BSTR;
       out->bstrVal = SysAllocStringLen(escaped.data(), static_cast<UINT>(escaped.size()));
       return S_OK;
     }},
    // Literal(x): x as the orbelin host prints it, Array("a", CDbl(1.5)) for
    // an array; a type mismatch for what the host cannot print.
    {L"Literal",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       const auto literal = orbelin::test::Literal(Arg(p, 0));
       if (!literal) return DISP_E_TYPEMISMATCH;
       out->vt = VT_BSTR;
       out->bstrVal = SysAllocStringLen(literal->data(), static_cast<UINT>(literal->size()));
       return S_OK;
     }},
    {L"Missing",
     [](const DISPPARAMS*, VARIANT* out) {
       out->vt = VT_ERROR;
       out->scode = DISP_E_PARAMNOTFOUND;
       return S_OK;
     }},
    {L"IntValue",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_INT;
       out->intVal = Long(Arg(p, 0));
       return S_OK;
     }},
    {L"LongLong",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_I8;
       out->llVal = _wtoi64(Text(Arg(p, 0)).c_str());
       return S_OK;
     }},
    {L"Record",
     [](const DISPPARAMS* p, VARIANT* out) {
       orbelin::test::MakeRecord(out, p->cArgs ? Long(Arg(p, 0)) : 0);
       return S_OK;
     }},
    {L"Unknown",
     [](const DISPPARAMS*, VARIANT* out) {
       out->vt = VT_UNKNOWN;
       out->punkVal = new orbelin::test::BareObject;
       return S_OK;
     }},
    {L"NewObject",
     [](const DISPPARAMS*, VARIANT* out) {
       out->vt = VT_DISPATCH;
       out->pdispVal = new orbelin::test::PlainObject;
       return S_OK;
     }},
    // NewCollection(items...): a collection holding the items in order.
    {L"NewCollection",
     [](const DISPPARAMS* p, VARIANT* out) {
       auto* c = new orbelin::test::TestCollection;
       for (UINT i = 0; i < p->cArgs; ++i) c->Add(Arg(p, i));
       out->vt = VT_DISPATCH;
       out->pdispVal = c;
       return S_OK;
     }},
    {L"LiveObjects",
     [](const DISPPARAMS*, VARIANT* out) {
       out->vt = VT_I4;
       out->lVal = LiveTestObjects();
       return S_OK;
     }},
    // VarTypeOf(x): the variant type the helper receives, references followed.
    {L"VarTypeOf",
     [](const DISPPARAMS* p, VARIANT* out) {
       if (FAILED(NeedArgs(p, 1))) return DISP_E_BADPARAMCOUNT;
       out->vt = VT_I4;
       out->lVal = Arg(p, 0).vt;
       return S_OK;
     }},
};

class Helper final : public ComObject<Helper, IDispatch> {
 public:
  Helper() noexcept { InterlockedIncrement(&g_helpers); }
  ~Helper() override { InterlockedDecrement(&g_helpers); }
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
    if (lock)
      InterlockedIncrement(&g_locks);
    else
      InterlockedDecrement(&g_locks);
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

STDAPI DllCanUnloadNow() {
  return LiveTestObjects() == 0 && g_helpers == 0 && g_locks == 0 ? S_OK : S_FALSE;
}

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
