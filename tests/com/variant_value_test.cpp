// VARIANT -> Value -> VARIANT for every variant kind, run under wine: the
// Value's kind, and the variant that comes back, written out as text.
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "automation/com/variant_value.hpp"
#include "orbelin/error.hpp"
#include "test_objects.hpp"

namespace {

using orbelin::Value;
using orbelin::com::FromValue;
using orbelin::com::ToValue;
using orbelin::com::Variant;

std::string Describe(VARTYPE vt, const void* p);

std::string DescribeArray(VARTYPE element, SAFEARRAY* array) {
  if (!array) return "unsized";
  const UINT dims = SafeArrayGetDim(array);
  std::string s;
  std::vector<LONG> lower(dims), upper(dims), idx(dims);
  for (UINT d = 0; d < dims; ++d) {
    SafeArrayGetLBound(array, d + 1, &lower[d]);
    SafeArrayGetUBound(array, d + 1, &upper[d]);
    s += (d ? "," : "") + std::to_string(lower[d]) + ".." + std::to_string(upper[d]);
  }
  s += " [";
  bool empty = false;
  for (UINT d = 0; d < dims; ++d) empty = empty || upper[d] < lower[d];
  if (!empty && dims) {
    idx = lower;
    bool first = true;
    for (;;) {
      void* e = nullptr;
      SafeArrayPtrOfIndex(array, idx.data(), &e);
      s += (first ? "" : " ") + Describe(element, e);
      first = false;
      UINT k = dims;
      while (k-- > 0 && ++idx[k] > upper[k]) idx[k] = lower[k];
      if (k == static_cast<UINT>(-1)) break;
    }
  }
  return s + "]";
}

std::string Describe(VARTYPE vt, const void* p) {
  char b[96];
  if (vt & VT_ARRAY)
    return "array " + std::to_string(vt) + " " +
           DescribeArray(vt & VT_TYPEMASK, *static_cast<SAFEARRAY* const*>(p));
  switch (vt) {
    case VT_EMPTY:
      return "empty";
    case VT_NULL:
      return "null";
    case VT_I2:
      return "i2 " + std::to_string(*static_cast<const SHORT*>(p));
    case VT_I4:
      return "i4 " + std::to_string(*static_cast<const LONG*>(p));
    case VT_INT:
      return "int " + std::to_string(*static_cast<const INT*>(p));
    case VT_I8:
      return "i8 " + std::to_string(*static_cast<const LONGLONG*>(p));
    case VT_UI1:
      return "ui1 " + std::to_string(*static_cast<const BYTE*>(p));
    case VT_R4:
      std::snprintf(b, sizeof b, "r4 %g", *static_cast<const FLOAT*>(p));
      return b;
    case VT_R8:
      std::snprintf(b, sizeof b, "r8 %.17g", *static_cast<const DOUBLE*>(p));
      return b;
    case VT_DATE:
      std::snprintf(b, sizeof b, "date %.10g", *static_cast<const DATE*>(p));
      return b;
    case VT_CY:
      return "cy " + std::to_string(static_cast<const CY*>(p)->int64);
    case VT_ERROR:
      std::snprintf(b, sizeof b, "error %08lX", *static_cast<const SCODE*>(p));
      return b;
    case VT_BOOL:
      return *static_cast<const VARIANT_BOOL*>(p) ? "bool true" : "bool false";
    case VT_BSTR: {
      BSTR s = *static_cast<const BSTR*>(p);
      std::string out = "bstr ";
      for (UINT i = 0; s && i < SysStringLen(s); ++i) {
        if (s[i] >= 32 && s[i] < 127)
          out.push_back(static_cast<char>(s[i]));
        else
          out += "\\" + std::to_string(s[i]);
      }
      return out;
    }
    case VT_DECIMAL: {
      const DECIMAL& d = *static_cast<const DECIMAL*>(p);
      std::snprintf(b, sizeof b, "decimal %s%lu:%llu e-%u", d.sign ? "-" : "", d.Hi32,
                    static_cast<unsigned long long>(d.Lo64), d.scale);
      return b;
    }
    case VT_DISPATCH:
      return *static_cast<IDispatch* const*>(p) ? "dispatch" : "dispatch null";
    case VT_UNKNOWN:
      return *static_cast<IUnknown* const*>(p) ? "unknown" : "unknown null";
    case VT_VARIANT: {
      const VARIANT& v = *static_cast<const VARIANT*>(p);
      if (v.vt == VT_DECIMAL) return Describe(VT_DECIMAL, &v);
      if (v.vt == VT_RECORD) return "record";
      return Describe(v.vt, &v.bVal);
    }
    default:
      return "vt " + std::to_string(vt);
  }
}

std::string Describe(const VARIANT& v) {
  if (v.vt == VT_DECIMAL) return Describe(VT_DECIMAL, &v);
  if (v.vt == VT_RECORD) {
    auto* data = static_cast<const orbelin::test::TestRecordData*>(v.pvRecord);
    return "record " + std::to_string(data ? data->n : -1);
  }
  return Describe(v.vt, &v.bVal);
}

SAFEARRAY* MakeArray(VARTYPE vt, std::vector<SAFEARRAYBOUND> bounds,
                     std::function<void(LONG, void*)> fill) {
  SAFEARRAY* a = SafeArrayCreate(vt, static_cast<UINT>(bounds.size()), bounds.data());
  void* data = nullptr;
  SafeArrayAccessData(a, &data);
  LONG count = 1;
  for (auto& b : bounds) count *= b.cElements;
  const std::size_t size = SafeArrayGetElemsize(a);
  for (LONG i = 0; i < count; ++i) fill(i, static_cast<char*>(data) + i * size);
  SafeArrayUnaccessData(a);
  return a;
}

// A SAFEARRAY descriptor of dims dimensions of count elements each, lower
// bound 0, without data: what a client can claim without owning the memory.
SAFEARRAY* Descriptor(VARTYPE vt, UINT dims, ULONG count) {
  SAFEARRAY* array = nullptr;
  if (FAILED(SafeArrayAllocDescriptorEx(vt, dims, &array))) return nullptr;
  for (UINT d = 0; d < dims; ++d) array->rgsabound[d] = {count, 0};
  return array;
}

struct Case {
  const char* label;
  std::function<void(VARIANT&)> make;
  int kind;                  // the Value's kind
  const char* back;          // the variant made from the Value
  IUnknown* same = nullptr;  // the object that must come back
};

}  // namespace

int main() {
  CoInitialize(nullptr);
  auto* plain = new orbelin::test::PlainObject;
  auto* bare = new orbelin::test::BareObject;
  auto* collection = new orbelin::test::TestCollection;
  {
    VARIANT item;
    item.vt = VT_I4;
    item.lVal = 1;
    collection->Add(item);
  }
  LONG typed = 77;
  VARIANT inner;
  inner.vt = VT_BSTR;
  inner.bstrVal = SysAllocString(L"in");

  const Case cases[] = {
      {"empty", [](VARIANT&) {}, 0, "empty"},
      {"null", [](VARIANT& v) { v.vt = VT_NULL; }, 1, "null"},
      {"i2",
       [](VARIANT& v) {
         v.vt = VT_I2;
         v.iVal = -5;
       },
       2, "i2 -5"},
      {"i4",
       [](VARIANT& v) {
         v.vt = VT_I4;
         v.lVal = -70000;
       },
       3, "i4 -70000"},
      {"r4",
       [](VARIANT& v) {
         v.vt = VT_R4;
         v.fltVal = 0.1f;
       },
       4, "r4 0.1"},
      {"r8",
       [](VARIANT& v) {
         v.vt = VT_R8;
         v.dblVal = 1e300;
       },
       5, "r8 1.0000000000000001e+300"},
      {"cy",
       [](VARIANT& v) {
         v.vt = VT_CY;
         v.cyVal.int64 = -15000;
       },
       6, "cy -15000"},
      {"date",
       [](VARIANT& v) {
         v.vt = VT_DATE;
         v.date = 46378.4375;
       },
       7, "date 46378.4375"},
      {"bstr with a zero",
       [](VARIANT& v) {
         v.vt = VT_BSTR;
         v.bstrVal = SysAllocStringLen(L"a\0b", 3);
       },
       8, "bstr a\\0b"},
      {"null bstr",
       [](VARIANT& v) {
         v.vt = VT_BSTR;
         v.bstrVal = nullptr;
       },
       8, "bstr "},
      {"dispatch",
       [&](VARIANT& v) {
         v.vt = VT_DISPATCH;
         v.pdispVal = plain;
         plain->AddRef();
       },
       9, "dispatch", plain},
      {"collection",
       [&](VARIANT& v) {
         v.vt = VT_DISPATCH;
         v.pdispVal = collection;
         collection->AddRef();
       },
       9, "dispatch", collection},
      {"nothing",
       [](VARIANT& v) {
         v.vt = VT_DISPATCH;
         v.pdispVal = nullptr;
       },
       9, "dispatch null"},
      {"error",
       [](VARIANT& v) {
         v.vt = VT_ERROR;
         v.scode = DISP_E_PARAMNOTFOUND;
       },
       10, "error 80020004"},
      {"bool",
       [](VARIANT& v) {
         v.vt = VT_BOOL;
         v.boolVal = VARIANT_TRUE;
       },
       11, "bool true"},
      {"unknown",
       [&](VARIANT& v) {
         v.vt = VT_UNKNOWN;
         v.punkVal = bare;
         bare->AddRef();
       },
       13, "unknown", bare},
      {"decimal",
       [](VARIANT& v) {
         v.decVal.Hi32 = 7;
         v.decVal.Lo64 = 5;
         v.decVal.scale = 28;
         v.decVal.sign = DECIMAL_NEG;
         v.vt = VT_DECIMAL;
       },
       14, "decimal -7:5 e-28"},
      {"ui1",
       [](VARIANT& v) {
         v.vt = VT_UI1;
         v.bVal = 255;
       },
       17, "ui1 255"},
      {"int",
       [](VARIANT& v) {
         v.vt = VT_INT;
         v.intVal = -3;
       },
       22, "int -3"},
      {"i8 beyond 32 bits",
       [](VARIANT& v) {
         v.vt = VT_I8;
         v.llVal = -(1LL << 40);
       },
       22, "i8 -1099511627776"},
      {"i8 within 32 bits",
       [](VARIANT& v) {
         v.vt = VT_I8;
         v.llVal = 9;
       },
       22, "int 9"},
      {"i1 widened",
       [](VARIANT& v) {
         v.vt = VT_I1;
         v.cVal = -128;
       },
       2, "i2 -128"},
      {"ui2 widened",
       [](VARIANT& v) {
         v.vt = VT_UI2;
         v.uiVal = 65535;
       },
       3, "i4 65535"},
      {"ui4 widened",
       [](VARIANT& v) {
         v.vt = VT_UI4;
         v.ulVal = 4294967295u;
       },
       14, "decimal 0:4294967295 e-0"},
      {"ui8 widened",
       [](VARIANT& v) {
         v.vt = VT_UI8;
         v.ullVal = 18446744073709551615ull;
       },
       14, "decimal 0:18446744073709551615 e-0"},
      {"record", [](VARIANT& v) { orbelin::test::MakeRecord(&v, 42); }, 36, "record 42"},
      {"typed reference",
       [&](VARIANT& v) {
         v.vt = VT_BYREF | VT_I4;
         v.plVal = &typed;
       },
       3, "i4 77"},
      {"variant reference",
       [&](VARIANT& v) {
         v.vt = VT_BYREF | VT_VARIANT;
         v.pvarVal = &inner;
       },
       8, "bstr in"},
      // Arrays keep element type, bounds and positions; dimension 1 of a
      // SAFEARRAY varies fastest in memory, so the fill index i shows where
      // each element lands.
      {"2-D array of Values",
       [](VARIANT& v) {
         v.vt = VT_ARRAY | VT_VARIANT;
         v.parray = MakeArray(VT_VARIANT, {{2, 1}, {3, -1}}, [](LONG i, void* e) {
           auto* x = static_cast<VARIANT*>(e);
           x->vt = VT_I4;
           x->lVal = i;
         });
       },
       8204, "array 8204 1..2,-1..1 [i4 0 i4 2 i4 4 i4 1 i4 3 i4 5]"},
      {"array of texts from 5",
       [](VARIANT& v) {
         v.vt = VT_ARRAY | VT_BSTR;
         v.parray = MakeArray(VT_BSTR, {{2, 5}}, [](LONG i, void* e) {
           *static_cast<BSTR*>(e) = SysAllocString(i ? L"y" : L"x");
         });
       },
       8200, "array 8200 5..6 [bstr x bstr y]"},
      {"empty array",
       [](VARIANT& v) {
         v.vt = VT_ARRAY | VT_VARIANT;
         v.parray = MakeArray(VT_VARIANT, {{0, 0}}, [](LONG, void*) {});
       },
       8204, "array 8204 0..-1 []"},
      {"unsized array",
       [](VARIANT& v) {
         v.vt = VT_ARRAY | VT_VARIANT;
         v.parray = nullptr;
       },
       8204, "array 8204 unsized"},
      {"array of decimals",
       [](VARIANT& v) {
         v.vt = VT_ARRAY | VT_DECIMAL;
         v.parray = MakeArray(VT_DECIMAL, {{1, 0}}, [](LONG, void* e) {
           auto* d = static_cast<DECIMAL*>(e);
           d->Lo64 = 12;
           d->scale = 1;
         });
       },
       8206, "array 8206 0..0 [decimal 0:12 e-1]"},
      {"array of unsigned widened",
       [](VARIANT& v) {
         v.vt = VT_ARRAY | VT_UI4;
         v.parray = MakeArray(VT_UI4, {{1, 0}}, [](LONG, void* e) { *static_cast<ULONG*>(e) = 3; });
       },
       8206, "array 8206 0..0 [decimal 0:3 e-0]"},
      {"array reference",
       [](VARIANT& v) {
         static SAFEARRAY* held =
             MakeArray(VT_I4, {{1, 0}}, [](LONG, void* e) { *static_cast<LONG*>(e) = 8; });
         v.vt = VT_BYREF | VT_ARRAY | VT_I4;
         v.pparray = &held;
       },
       8195, "array 8195 0..0 [i4 8]"},
      // Descriptors that claim more elements than fit any address space
      // (2^62 and 2^93 of them), with no data behind them: refused with
      // Error 6 before anything is sized or read.
      {"array claiming 2^62 elements",
       [](VARIANT& v) {
         v.vt = VT_ARRAY | VT_I4;
         v.parray = Descriptor(VT_I4, 2, 0x80000000u);
       },
       -1, "error 6"},
      {"array claiming 2^93 elements",
       [](VARIANT& v) {
         v.vt = VT_ARRAY | VT_I4;
         v.parray = Descriptor(VT_I4, 3, 0x80000000u);
       },
       -1, "error 6"},
  };

  int failures = 0, checks = 0;
  for (const Case& c : cases) {
    VARIANT in;
    VariantInit(&in);
    c.make(in);
    Variant back;
    std::string got;
    int kind = -1;
    try {
      const Value value = ToValue(in);
      kind = value.kind();
      FromValue(value, back.get());
      got = Describe(*back.get());
    } catch (const orbelin::Error& e) {
      got = "error " + std::to_string(e.number());
    }
    ++checks;
    if (kind != c.kind || got != c.back) {
      ++failures;
      std::printf("FAIL %s: kind %d, back -->|%s|<--; want kind %d, -->|%s|<--\n", c.label, kind,
                  got.c_str(), c.kind, c.back);
    }
    if (c.same) {
      ++checks;
      if (back->punkVal != c.same) {
        ++failures;
        std::printf("FAIL %s: a different object came back\n", c.label);
      }
    }
    if (!(in.vt & VT_BYREF)) VariantClear(&in);
  }

  // A variant type automation does not allow, and a Value made by the core
  // itself, which has no variant.
  VARIANT bad;
  bad.vt = VT_LPWSTR;
  bad.pbstrVal = nullptr;
  ++checks;
  try {
    ToValue(bad);
    ++failures;
    std::printf("FAIL VT_LPWSTR accepted\n");
  } catch (const orbelin::Error& e) {
    if (e.number() != 458) ++failures, std::printf("FAIL VT_LPWSTR: error %d\n", e.number());
  }
  ++checks;
  try {
    Variant out;
    FromValue(Value::NewCollection({Value(1)}), out.get());
    ++failures;
    std::printf("FAIL a core collection made a variant\n");
  } catch (const orbelin::Error& e) {
    if (e.number() != 13) ++failures, std::printf("FAIL core collection: error %d\n", e.number());
  }

  plain->Release();
  bare->Release();
  collection->Release();
  VariantClear(&inner);
  ++checks;
  if (orbelin::test::LiveTestObjects() != 0) {
    ++failures;
    std::printf("FAIL %ld test objects still alive\n", orbelin::test::LiveTestObjects());
  }
  CoUninitialize();
  std::printf("variant round trips: %d checks, %d failures\n", checks, failures);
  return failures ? 1 : 0;
}
