// A seeded random late-bound client of Orbelin.dll. It calls both classes
// through IDispatch::Invoke with random dispatch ids, flags, argument counts
// and VARIANTs (every kind the server takes and some it must refuse, by value
// and by reference, SAFEARRAYs of 0 to 3 dimensions with odd bounds, texts
// with embedded NULs, named arguments) and checks each call:
//   - it returns (no crash, no hang) with a status a client can handle, and a
//     failure carries EXCEPINFO with the error's number, a description and
//     the class's ProgID;
//   - it answers what the native dispatch layer answers for the same
//     arguments on a twin of the object (same error number, or the same
//     result), for the calls whose arguments are all positional;
//   - the process's private memory stays within 5% of what it was after
//     warm-up.
//
//   orbelin_com_torture CALLS [SEED]
#include <windows.h>

#include <oleauto.h>
#include <psapi.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "automation/com/variant_value.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace {

using orbelin::Value;
using orbelin::com::ComPtr;

int g_failures = 0;
// Calls by outcome: succeeded, failed with an error, unknown member, refused
// named arguments.
unsigned long long g_outcomes[4] = {};
void Fail(unsigned long long call, const std::string& what) {
  if (++g_failures <= 20) std::printf("FAIL call %llu: %s\n", call, what.c_str());
}

std::mt19937_64 rng;
int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }
bool Chance(int percent) { return Pick(100) < percent; }

// ---- Random arguments -------------------------------------------------------------

// What one call's arguments own beyond the VARIANTs themselves: by-reference
// targets, cleared after the call.
struct Storage {
  std::vector<std::unique_ptr<VARIANT>> variants;
  std::vector<std::unique_ptr<LONG>> longs;
  std::vector<std::unique_ptr<BSTR>> texts;
  ~Storage() {
    for (auto& v : variants) VariantClear(v.get());
    for (auto& b : texts) SysFreeString(*b);
  }
};

BSTR RandomText() {
  static const wchar_t kPieces[][4] = {L"a", L"B",  L" ",      L"'",      L"\"",
                                       L".", L"[",  L"]",      L"%",      L"_",
                                       L"*", L"\\", L"\x00E9", L"\x2019", L"\xD83D\xDE00"};
  std::wstring s;
  for (int n = Pick(6); n > 0; --n) {
    if (Chance(10)) {
      s.push_back(L'\0');  // an embedded NUL
    } else {
      s += kPieces[Pick(sizeof kPieces / sizeof kPieces[0])];
    }
  }
  return SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
}

IDispatch* g_foreign = nullptr;  // an object passed as an argument, never called

void RandomScalar(VARIANT& v) {
  VariantInit(&v);
  switch (Pick(22)) {
    case 0:
      v.vt = VT_EMPTY;
      break;
    case 1:
      v.vt = VT_NULL;
      break;
    case 2:
      v.vt = VT_I2;
      v.iVal = static_cast<SHORT>(Pick(9) - 2);
      break;
    case 3:
      v.vt = VT_I4;
      v.lVal = Chance(80) ? Pick(8) - 1 : static_cast<LONG>(rng());
      break;
    case 4:
      v.vt = VT_R4;
      v.fltVal = static_cast<float>(Pick(100)) / 8;
      break;
    case 5: {
      static const double kDoubles[] = {0.5, -3, 1e300, NAN, INFINITY, 2.5, 1e-300};
      v.vt = VT_R8;
      v.dblVal = kDoubles[Pick(7)];
      break;
    }
    case 6:
      v.vt = VT_CY;
      v.cyVal.int64 = static_cast<LONGLONG>(rng() % 100000000);
      break;
    case 7:
      v.vt = VT_DATE;
      v.date = Chance(80) ? 46000.5 + Pick(1000) : 1e12 * (Pick(3) - 1);
      break;
    case 8:
    case 9:
      v.vt = VT_BSTR;
      v.bstrVal = RandomText();
      break;
    case 10:
      v.vt = VT_DISPATCH;
      v.pdispVal = Chance(50) ? g_foreign : nullptr;
      if (v.pdispVal) v.pdispVal->AddRef();
      break;
    case 11:
      v.vt = VT_ERROR;
      v.scode = Chance(70) ? DISP_E_PARAMNOTFOUND : static_cast<SCODE>(rng());
      break;
    case 12:
      v.vt = VT_BOOL;
      v.boolVal = Chance(90) ? (Chance(50) ? VARIANT_TRUE : VARIANT_FALSE) : 1;
      break;
    case 13:
      v.decVal.scale = static_cast<BYTE>(Pick(31));
      v.decVal.sign = Chance(50) ? DECIMAL_NEG : 0;
      v.decVal.Hi32 = Chance(80) ? 0 : static_cast<ULONG>(rng());
      v.decVal.Lo64 = rng() % 1000000;
      v.vt = VT_DECIMAL;
      break;
    case 14:
      v.vt = VT_I1;
      v.cVal = static_cast<CHAR>(Pick(256) - 128);
      break;
    case 15:
      v.vt = VT_UI1;
      v.bVal = static_cast<BYTE>(Pick(256));
      break;
    case 16:
      v.vt = VT_UI2;
      v.uiVal = static_cast<USHORT>(Pick(65536));
      break;
    case 17:
      v.vt = VT_UI4;
      v.ulVal = static_cast<ULONG>(rng());
      break;
    case 18:
      v.vt = VT_I8;
      v.llVal = static_cast<LONGLONG>(rng());
      break;
    case 19:
      v.vt = VT_UI8;
      v.ullVal = rng();
      break;
    case 20:
      v.vt = Chance(50) ? VT_INT : VT_UINT;
      v.intVal = Pick(5);
      break;
    default:
      // Kinds a VARIANT may not hold: refused with 458 or 13.
      static const VARTYPE kRefused[] = {VT_RECORD, 0x48 /* VT_CLSID */, 0x7F, VT_VARIANT, VT_VOID};
      v.vt = kRefused[Pick(5)];
      v.byref = nullptr;
      break;
  }
}

void RandomVariant(VARIANT& v, Storage& storage, int depth);

SAFEARRAY* RandomArray(VARTYPE& element_vt, Storage& storage, int depth) {
  static const VARTYPE kElementKinds[] = {VT_VARIANT, VT_I4, VT_BSTR};
  element_vt = kElementKinds[Pick(3)];
  const int dims = 1 + Pick(3);
  SAFEARRAYBOUND bounds[3];
  for (int d = 0; d < dims; ++d) {
    bounds[d].cElements = static_cast<ULONG>(Pick(dims == 1 ? 5 : 3));
    static const LONG kLowers[] = {0, 0, 1, -2, 3, LONG_MIN, LONG_MAX - 1, LONG_MAX};
    bounds[d].lLbound = kLowers[Pick(8)];
  }
  SAFEARRAY* a = SafeArrayCreate(element_vt, static_cast<UINT>(dims), bounds);
  if (!a) return nullptr;
  ULONG count = 1;
  for (int d = 0; d < dims; ++d) count *= bounds[d].cElements;
  void* data = nullptr;
  SafeArrayAccessData(a, &data);
  for (ULONG i = 0; i < count; ++i) {
    if (element_vt == VT_VARIANT) {
      RandomVariant(static_cast<VARIANT*>(data)[i], storage, depth + 1);
    } else if (element_vt == VT_I4) {
      static_cast<LONG*>(data)[i] = Pick(10);
    } else {
      static_cast<BSTR*>(data)[i] = RandomText();
    }
  }
  SafeArrayUnaccessData(a);
  return a;
}

void RandomVariant(VARIANT& v, Storage& storage, int depth) {
  const int kind = depth > 2 ? 0 : Pick(10);
  if (kind <= 5) {
    RandomScalar(v);
  } else if (kind == 6) {
    VARTYPE element_vt = VT_VARIANT;
    VariantInit(&v);
    SAFEARRAY* a = Chance(90) ? RandomArray(element_vt, storage, depth) : nullptr;
    v.vt = VT_ARRAY | element_vt;
    v.parray = a;  // a null array: Dim d() in a script
  } else if (kind <= 8) {
    // By reference to a variant, as scripts pass their variables.
    auto target = std::make_unique<VARIANT>();
    RandomVariant(*target, storage, depth + 1);
    VariantInit(&v);
    v.vt = VT_BYREF | VT_VARIANT;
    v.pvarVal = target.get();
    storage.variants.push_back(std::move(target));
  } else if (Chance(50)) {
    auto target = std::make_unique<LONG>(Pick(8));
    VariantInit(&v);
    v.vt = VT_BYREF | VT_I4;
    v.plVal = target.get();
    storage.longs.push_back(std::move(target));
  } else {
    auto target = std::make_unique<BSTR>(RandomText());
    VariantInit(&v);
    v.vt = VT_BYREF | VT_BSTR;
    v.pbstrVal = target.get();
    storage.texts.push_back(std::move(target));
  }
}

// ---- The objects ------------------------------------------------------------------

struct Subject {
  explicit Subject(const wchar_t* id) : prog_id(id) {}
  const wchar_t* prog_id;
  ComPtr<IDispatch> com;
  std::unique_ptr<orbelin::AutomationObject> twin;
  struct Member {
    DISPID id;
    WORD flags;  // how the type library says it is invoked
    int parameters;
  };
  std::vector<Member> members;
};

void Renew(Subject& s) {
  CLSID clsid;
  s.com = ComPtr<IDispatch>();
  if (FAILED(CLSIDFromProgID(s.prog_id, &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                              reinterpret_cast<void**>(s.com.Put())))) {
    std::printf("cannot create %ls\n", s.prog_id);
    std::exit(1);
  }
  const std::u16string prog_id(reinterpret_cast<const char16_t*>(s.prog_id));
  s.twin = orbelin::ClassFactory::Find(prog_id)->CreateInstance();
  if (s.members.empty()) {
    ComPtr<ITypeInfo> info;
    TYPEATTR* attr = nullptr;
    if (FAILED(s.com->GetTypeInfo(0, 1033, info.Put())) || FAILED(info->GetTypeAttr(&attr))) {
      std::printf("no type information for %ls\n", s.prog_id);
      std::exit(1);
    }
    for (UINT f = 0; f < attr->cFuncs; ++f) {
      FUNCDESC* desc = nullptr;
      if (FAILED(info->GetFuncDesc(f, &desc))) continue;
      if (desc->memid < 0x60000000 || desc->memid >= 0x60020000) {
        s.members.push_back({desc->memid, static_cast<WORD>(desc->invkind), desc->cParams});
      }
      info->ReleaseFuncDesc(desc);
    }
    info->ReleaseTypeAttr(attr);
  }
}

HRESULT ControlError(std::int32_t n) { return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, n); }

// ---- One call ----------------------------------------------------------------------

void OneCall(unsigned long long call, Subject& s) {
  Storage storage;
  // Mostly a member as the type library describes it, sometimes anything.
  const Subject::Member& m = s.members[Pick(static_cast<int>(s.members.size()))];
  const DISPID member = Chance(97) ? m.id : static_cast<DISPID>(Chance(50) ? rng() : Pick(40));
  static const WORD kFlags[] = {
      DISPATCH_METHOD,      DISPATCH_PROPERTYGET,    DISPATCH_METHOD | DISPATCH_PROPERTYGET,
      DISPATCH_PROPERTYPUT, DISPATCH_PROPERTYPUTREF, 0};
  WORD flags = kFlags[Chance(90) ? Pick(4) : 4 + Pick(2)];
  if (Chance(75)) flags = m.flags == DISPATCH_PROPERTYGET && Chance(50) ? 3 : m.flags;
  const bool put = flags == DISPATCH_PROPERTYPUT;
  // Named arguments other than a property's value: checked, not compared.
  const bool named = !put && Chance(5);
  const int count = Chance(70) ? (put ? 1 : m.parameters - Pick(2)) : Pick(put ? 2 : 7);
  std::vector<VARIANT> args(static_cast<std::size_t>(std::max(count, 0)));
  for (VARIANT& v : args) RandomVariant(v, storage, 0);
  std::vector<DISPID> ids;
  if (put) {
    ids.push_back(DISPID_PROPERTYPUT);
    if (args.empty()) args.resize(1, VARIANT{});
  } else if (named) {
    for (std::size_t k = 0; k < args.size() && k < 2; ++k) {
      ids.push_back(Chance(80) ? static_cast<DISPID>(Pick(6)) : static_cast<DISPID>(rng()));
    }
  }

  // The native twin's answer first: the arguments in natural order (rgvarg
  // holds the named ones first, then the positional ones last to first).
  std::int32_t native_error = 0;
  Value native_result;
  const bool known = std::any_of(s.members.begin(), s.members.end(),
                                 [&](const Subject::Member& k) { return k.id == member; });
  if (!named && !known) {
    native_error = 438;  // the server looks the member up before it reads an argument
  } else if (!named) {
    try {
      std::vector<Value> values;
      for (std::size_t k = args.size(); k > ids.size(); --k)
        values.push_back(orbelin::com::ToValue(args[k - 1]));
      if (put) values.push_back(orbelin::com::ToValue(args[0]));
      native_result = s.twin->Invoke(member, flags, values);
    } catch (const orbelin::Error& e) {
      native_error = e.number();
    }
  }

  DISPPARAMS params = {args.data(), ids.data(), static_cast<UINT>(args.size()),
                       static_cast<UINT>(ids.size())};
  VARIANT result;
  VariantInit(&result);
  EXCEPINFO exception = {};
  UINT arg_error = UINT_MAX;
  // Calls with named arguments have no twin to keep in step with: they go to
  // the foreign object (a clsOrbelin), whose state no check reads.
  IDispatch* target = named ? g_foreign : s.com.get();
  const std::wstring prog_id = named ? L"Orbelin.clsOrbelin" : s.prog_id;
  const HRESULT hr =
      target->Invoke(member, IID_NULL, 1033, flags, &params, &result, &exception, &arg_error);
  const std::string label = "member " + std::to_string(member) + " flags " + std::to_string(flags) +
                            " with " + std::to_string(args.size()) + " arguments";
  g_outcomes[hr == S_OK ? 0 : hr == DISP_E_EXCEPTION ? 1 : hr == DISP_E_MEMBERNOTFOUND ? 2 : 3]++;
  if (hr == DISP_E_EXCEPTION) {
    const bool control =
        HRESULT_FACILITY(exception.scode) == FACILITY_CONTROL && FAILED(exception.scode);
    if (!control || !exception.bstrDescription || SysStringLen(exception.bstrDescription) == 0 ||
        !exception.bstrSource || exception.bstrSource != prog_id) {
      Fail(call, label + ": incomplete EXCEPINFO");
    }
    if (!named && exception.scode != ControlError(native_error)) {
      Fail(call, label + ": error " + std::to_string(HRESULT_CODE(exception.scode)) +
                     ", natively " + std::to_string(native_error));
    }
  } else if (hr == S_OK) {
    if (!named) {
      if (native_error != 0) {
        Fail(call, label + ": succeeds, natively error " + std::to_string(native_error));
      } else {
        try {
          const Value got = orbelin::com::ToValue(result);
          if (!(got == native_result)) {
            const auto show = [](const Value& v) {
              return v.kind() == orbelin::kText ? orbelin::ToUtf8(v.text())
                                                : "kind " + std::to_string(v.kind());
            };
            Fail(call, label + ": " + show(got) + ", natively " + show(native_result));
          }
        } catch (const orbelin::Error&) {
          Fail(call, label + ": a result that reads back as no Value");
        }
      }
    }
  } else if (hr == DISP_E_MEMBERNOTFOUND) {
    if (!named && native_error != 438)
      Fail(call, label + ": member not found, natively " + std::to_string(native_error));
  } else if (hr == DISP_E_PARAMNOTFOUND || hr == DISP_E_BADPARAMCOUNT) {
    if (!named) Fail(call, label + ": a named-argument failure without named arguments");
    if (hr == DISP_E_PARAMNOTFOUND && arg_error >= args.size())
      Fail(call, label + ": no *puArgErr");
  } else {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
    Fail(call, label + ": status " + text);
  }
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  VariantClear(&result);
  for (VARIANT& v : args) VariantClear(&v);
}

SIZE_T PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                       sizeof counters);
  // Wine leaves PrivateUsage at 0; PagefileUsage is the committed private memory.
  return counters.PrivateUsage ? counters.PrivateUsage : counters.PagefileUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::printf("usage: orbelin_com_torture CALLS [SEED]\n");
    return 2;
  }
  const unsigned long long calls = std::strtoull(argv[1], nullptr, 10);
  const unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
  rng.seed(seed);
  CoInitialize(nullptr);
  Subject foreign(L"Orbelin.clsOrbelin");
  Renew(foreign);
  g_foreign = foreign.com.get();
  Subject subjects[] = {Subject(L"Orbelin.clsOrbelin"), Subject(L"OrbelinEx.clsOrbelinEx")};
  for (Subject& s : subjects) Renew(s);

  const unsigned long long warm_up = calls / 10;
  SIZE_T warm = 0;
  const DWORD start = GetTickCount();
  for (unsigned long long call = 1; call <= calls; ++call) {
    Subject& s = subjects[Pick(2)];
    // Fresh objects now and then, so that what the calls record stays small.
    if (Chance(1)) Renew(s);
    if (Chance(1)) {
      Renew(foreign);
      g_foreign = foreign.com.get();
    }
    OneCall(call, s);
    if (call == warm_up) warm = PrivateBytes();
  }
  const DWORD elapsed = GetTickCount() - start;
  const SIZE_T end = PrivateBytes();
  const double growth = warm ? (static_cast<double>(end) - static_cast<double>(warm)) / warm : 0;
  if (growth > 0.05) Fail(calls, "private memory grew by " + std::to_string(growth * 100) + "%");
  for (Subject& s : subjects) s.com = ComPtr<IDispatch>();
  foreign.com = ComPtr<IDispatch>();
  CoUninitialize();
  std::printf(
      "torture (%d-bit), seed %llu: %llu calls in %lu ms, private memory %zu KiB after "
      "warm-up, %zu KiB at the end (%+.1f%%); %llu succeeded, %llu failed with an error, %llu "
      "unknown members, %llu refused named arguments; %d failures\n",
      static_cast<int>(sizeof(void*) * 8), seed, calls, static_cast<unsigned long>(elapsed),
      static_cast<std::size_t>(warm / 1024), static_cast<std::size_t>(end / 1024), growth * 100,
      g_outcomes[0], g_outcomes[1], g_outcomes[2], g_outcomes[3], g_failures);
  return g_failures == 0 ? 0 : 1;
}
