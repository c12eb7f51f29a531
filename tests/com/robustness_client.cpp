// Clients that try to break Orbelin.dll: arguments no script engine makes
// (nests past the limit, arrays and references that lead back to themselves,
// SAFEARRAY bounds at the ends of the 32-bit range, the object inside its own
// list, a request too large for memory, named arguments that name nothing),
// and a worker thread that is the DLL's last user.
//
//   orbelin_com_robustness arguments     every hostile argument, early and late bound
//   orbelin_com_robustness thread-exit   the DLL unloaded at the end of a worker thread
#include <initguid.h>

#include <windows.h>

#include <cguid.h>
#include <oleauto.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "Orbelin.h"
#include "client_checks.hpp"

namespace {

using namespace orbelin::test;

ComPtr<_clsOrbelin> NewBuilder() {
  CLSID clsid;
  CHECK_HR(CLSIDFromProgID(L"Orbelin.clsOrbelin", &clsid), S_OK);
  ComPtr<_clsOrbelin> b;
  CHECK_HR(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID__clsOrbelin,
                            reinterpret_cast<void**>(b.Put())),
           S_OK);
  return b;
}

std::string Sql(_clsOrbelin* b) {
  Bstr sql;
  const HRESULT hr = b->get_SQL(sql.Put());
  return FAILED(hr) ? "<error " + Hex(hr) + ">" : Narrow(sql.get());
}

// IDispatch::Invoke of ListAddValues with one argument, as given.
struct LateCall {
  HRESULT hr = S_OK;
  EXCEPINFO exception = {};
  UINT arg_error = 12345;
  ~LateCall() {
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  }
  HRESULT scode() const { return hr == DISP_E_EXCEPTION ? exception.scode : hr; }
};

DISPID IdOf(IDispatch* d, const wchar_t* name) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID id = DISPID_UNKNOWN;
  d->GetIDsOfNames(IID_NULL, names, 1, 1033, &id);
  return id;
}

void InvokeList(LateCall& c, IDispatch* d, VARIANT& argument) {
  DISPPARAMS p = {&argument, nullptr, 1, 0};
  Variant result;
  c.hr = d->Invoke(IdOf(d, L"ListAddValues"), IID_NULL, 1033, DISPATCH_METHOD, &p, result.get(),
                   &c.exception, &c.arg_error);
}

// A one-dimensional SAFEARRAY of VARIANTs that the test fills and empties
// itself (a self-reference must not be cleared by SafeArrayDestroy).
SAFEARRAY* VariantVector(ULONG count, LONG lower = 0) {
  SAFEARRAYBOUND b = {count, lower};
  return SafeArrayCreate(VT_VARIANT, 1, &b);
}
VARIANT* Elements(SAFEARRAY* a) { return static_cast<VARIANT*>(a->pvData); }

VARIANT ArrayVariant(SAFEARRAY* a) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_ARRAY | VT_VARIANT;
  v.parray = a;
  return v;  // borrowed
}

// Both ways of calling ListAddValues with v: the answer as a failure code
// (0 for success), which must be the same.
HRESULT BothWays(_clsOrbelin* b, VARIANT& v, const char* what) {
  const HRESULT early = b->ListAddValues(v);
  LateCall late;
  InvokeList(late, b, v);
  CheckStatus(late.scode(), early == S_OK ? S_OK : early, what, __LINE__);
  if (late.hr == DISP_E_EXCEPTION) {
    Check(late.exception.bstrDescription && SysStringLen(late.exception.bstrDescription) > 0,
          std::string(what) + ": the late-bound failure has a description", __LINE__);
  }
  return early;
}

void NestingPastTheLimit() {
  ComPtr<_clsOrbelin> b = NewBuilder();
  // x = Array(x) 3,000 times, as a script loop builds it: 28, not a crash.
  std::vector<SAFEARRAY*> arrays;
  for (int level = 0; level < 3000; ++level) {
    SAFEARRAY* a = VariantVector(1);
    if (!arrays.empty()) Elements(a)[0] = ArrayVariant(arrays.back());
    arrays.push_back(a);
  }
  VARIANT deep = ArrayVariant(arrays.back());
  CHECK_HR(BothWays(b.get(), deep, "3,000 nested arrays"), ControlError(28));
  // An array that holds itself, directly and through a by-reference element.
  SAFEARRAY* self = VariantVector(2);
  Elements(self)[0] = ArrayVariant(self);
  VARIANT direct = ArrayVariant(self);
  CHECK_HR(BothWays(b.get(), direct, "array holding itself"), ControlError(28));
  VARIANT outer = ArrayVariant(self);
  Elements(self)[0].vt = VT_BYREF | VT_VARIANT;
  Elements(self)[0].pvarVal = &outer;
  CHECK_HR(BothWays(b.get(), direct, "array holding a reference to itself"), ControlError(28));
  // Nothing was recorded, and the object still works.
  CHECK_HR(b->AddTable(Bstr(u"T").get()), S_OK);
  CHECK_TEXT(Sql(b.get()), "SELECT * FROM T");
  for (SAFEARRAY* a : {self}) {
    VariantInit(&Elements(a)[0]);
    SafeArrayDestroy(a);
  }
  for (SAFEARRAY* a : arrays) {
    VariantInit(&Elements(a)[0]);
    SafeArrayDestroy(a);
  }
}

void ReferenceCycles() {
  ComPtr<_clsOrbelin> b = NewBuilder();
  VARIANT self;
  self.vt = VT_BYREF | VT_VARIANT;
  self.pvarVal = &self;
  VARIANT first, second;
  first.vt = second.vt = VT_BYREF | VT_VARIANT;
  first.pvarVal = &second;
  second.pvarVal = &first;
  VARIANT tail;  // a chain that ends, then loops: a -> b -> c -> b
  tail.vt = VT_BYREF | VT_VARIANT;
  tail.pvarVal = &first;
  for (VARIANT* v : {&self, &first, &tail}) {
    LateCall c;
    InvokeList(c, b.get(), *v);
    CHECK_HR(c.scode(), ControlError(13));
  }
  // Inside an array too.
  SAFEARRAY* a = VariantVector(1);
  Elements(a)[0] = self;
  VARIANT list = ArrayVariant(a);
  CHECK_HR(BothWays(b.get(), list, "array holding a looping reference"), ControlError(13));
  VariantInit(&Elements(a)[0]);
  SafeArrayDestroy(a);
}

void BoundsAtTheEnds() {
  ComPtr<_clsOrbelin> b = NewBuilder();
  CHECK_HR(b->AddTable(Bstr(u"T").get()), S_OK);
  CHECK_HR(b->put_StatementType(TYPE_INSERT), S_OK);
  CHECK_HR(b->AddField(Bstr(u"a").get(), nullptr), S_OK);
  // Empty from the smallest lower bound: no elements, quickly.
  SAFEARRAY* empty = VariantVector(0, LONG_MIN);
  VARIANT e = ArrayVariant(empty);
  const DWORD start = GetTickCount();
  CHECK_HR(BothWays(b.get(), e, "empty array from LONG_MIN"), S_OK);
  CHECK(GetTickCount() - start < 5000);
  SafeArrayDestroy(empty);
  // Two elements from the largest lower bound end past 32 bits: 9, as a walk
  // from a lower bound of 2 or more does.
  SAFEARRAYBOUND bound = {2, LONG_MAX};
  SAFEARRAY* past = SafeArrayCreate(VT_I4, 1, &bound);
  VARIANT p;
  p.vt = VT_ARRAY | VT_I4;
  p.parray = past;
  CHECK_HR(BothWays(b.get(), p, "two elements from LONG_MAX"), ControlError(9));
  SafeArrayDestroy(past);
}

void ObjectInsideItsOwnList() {
  ComPtr<_clsOrbelin> b = NewBuilder();
  // Array(b), Array(Array(b)) and Array(1, Array(2, Array(b))).
  VARIANT object;
  object.vt = VT_DISPATCH;
  object.pdispVal = b.get();
  std::vector<SAFEARRAY*> made;
  VARIANT inner = object;
  for (int level = 1; level <= 3; ++level) {
    SAFEARRAY* a = VariantVector(2);
    Elements(a)[0].vt = VT_I4;
    Elements(a)[0].lVal = level;
    Elements(a)[1] = inner;
    made.push_back(a);
    VARIANT list = ArrayVariant(a);
    const std::string what = "the object " + std::to_string(level) + " levels into its list";
    CHECK_HR(BothWays(b.get(), list, what.c_str()), ControlError(25030));
    inner = list;
  }
  for (SAFEARRAY* a : made) {
    VariantInit(&Elements(a)[1]);
    SafeArrayDestroy(a);
  }
  // The object kept no reference to itself: the client's is the last.
  _clsOrbelin* raw = b.Detach();
  CHECK(raw->Release() == 0);
}

void TooLargeForMemory() {
  ComPtr<_clsOrbelin> b = NewBuilder();
  // A descriptor claiming 2^31 variants over a buffer of one: the server
  // runs out of memory sizing its copy (64 bits), or refuses the count as
  // more than its address space holds (32 bits), before reading any element.
  VARIANT one;
  VariantInit(&one);
  SAFEARRAY fake = {};
  fake.cDims = 1;
  fake.fFeatures = FADF_VARIANT | FADF_FIXEDSIZE | FADF_STATIC;
  fake.cbElements = sizeof(VARIANT);
  fake.pvData = &one;
  fake.rgsabound[0] = {0x80000000u, 0};
  VARIANT v = ArrayVariant(&fake);
  const HRESULT want = sizeof(void*) == 8 ? ControlError(7) : ControlError(6);
  CHECK_HR(BothWays(b.get(), v, "2^31 claimed elements"), want);
  if (sizeof(void*) == 8) {
    IErrorInfo* info = nullptr;
    b->ListAddValues(v);
    CHECK_HR(GetErrorInfo(0, &info), S_OK);
    if (info) {
      Bstr description;
      info->GetDescription(description.Put());
      CHECK_TEXT(Narrow(description.get()), "Out of memory");
      info->Release();
    }
  }
}

void NamedArgumentsNameTheCulprit() {
  ComPtr<_clsOrbelin> b = NewBuilder();
  const DISPID member = IdOf(b.get(), L"AddSimpleWhereClause");
  // rgvarg: the named arguments first (ids 4, then the bad one), then the
  // positional Value and FieldName.
  for (const DISPID bad : {DISPID{99}, DISPID{-2}, DISPID{4}, DISPID{1}}) {
    VARIANT args[4];
    for (VARIANT& v : args) VariantInit(&v);
    args[0].vt = args[1].vt = VT_I4;
    args[0].lVal = args[1].lVal = 1;
    args[2].vt = VT_I4;
    args[2].lVal = 7;
    args[3].vt = VT_BSTR;
    args[3].bstrVal = SysAllocString(L"Qty");
    DISPID ids[2] = {4, bad};
    DISPPARAMS p = {args, ids, 4, 2};
    LateCall c;
    c.hr =
        b->Invoke(member, IID_NULL, 1033, DISPATCH_METHOD, &p, nullptr, &c.exception, &c.arg_error);
    CHECK_HR(c.hr, DISP_E_PARAMNOTFOUND);
    Check(c.arg_error == 1,
          "named id " + std::to_string(bad) + ": puArgErr " + std::to_string(c.arg_error) +
              ", want 1",
          __LINE__);
    VariantClear(&args[3]);
  }
}

// ---- The DLL's last user ends ---------------------------------------------------

struct WorkerResult {
  std::size_t text_length;
  std::size_t sql_length = 0;
};

DWORD WINAPI Worker(void* parameter) {
  auto* result = static_cast<WorkerResult*>(parameter);
  CoInitialize(nullptr);
  {
    CLSID clsid;
    ComPtr<_clsOrbelin> b;
    if (SUCCEEDED(CLSIDFromProgID(L"Orbelin.clsOrbelin", &clsid)) &&
        SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID__clsOrbelin,
                                   reinterpret_cast<void**>(b.Put())))) {
      // A text large enough that its buffers are large ones.
      const std::u16string name(result->text_length, u'n');
      b->AddTable(Bstr(name).get());
      for (int i = 0; i < 20; ++i) b->AddField(Bstr(name).get(), nullptr);
      result->sql_length = Sql(b.get()).size();
    }
  }
  CoFreeUnusedLibraries();
  CoUninitialize();
  return 0;
}

void ThreadExitMode() {
  // Orbelin.dll must not be loaded in this process before the worker loads it.
  CHECK(GetModuleHandleW(L"Orbelin.dll") == nullptr);
  for (const std::size_t length : {std::size_t{17000}, std::size_t{40000}, std::size_t{200000}}) {
    WorkerResult result{length};
    HANDLE thread = CreateThread(nullptr, 0, Worker, &result, 0, nullptr);
    const DWORD waited = WaitForSingleObject(thread, 60000);
    DWORD code = 1;
    GetExitCodeThread(thread, &code);
    Check(waited == WAIT_OBJECT_0,
          "the worker with a " + std::to_string(length) + "-character text ended (wait " +
              std::to_string(waited) + ")",
          __LINE__);
    CHECK(code == 0);
    CHECK(result.sql_length > 20 * length);
    CloseHandle(thread);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 2 ? argv[1] : "";
  if (mode == "arguments") {
    CoInitialize(nullptr);
    NestingPastTheLimit();
    ReferenceCycles();
    BoundsAtTheEnds();
    ObjectInsideItsOwnList();
    TooLargeForMemory();
    NamedArgumentsNameTheCulprit();
    CoUninitialize();
  } else if (mode == "thread-exit") {
    ThreadExitMode();  // the main thread never initialises COM
  } else {
    std::printf("usage: orbelin_com_robustness arguments|thread-exit\n");
    return 2;
  }
  std::printf("%s: %d checks, %d failures\n", mode.c_str(), g_checks, g_failures);
  return g_failures == 0 && g_checks > 0 ? 0 : 1;
}
