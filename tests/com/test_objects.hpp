// Objects the Windows tests hand to Orbelin.dll: a collection that answers
// the automation runtime's collection interface and enumerates through
// _NewEnum, a plain dispatch object, a bare IUnknown object and a record type.
// Each counts itself in LiveTestObjects(), so a test sees when the server
// releases what it held.
#ifndef ORBELIN_TESTS_COM_TEST_OBJECTS_HPP_
#define ORBELIN_TESTS_COM_TEST_OBJECTS_HPP_

#include <windows.h>

#include <oleauto.h>

#include <cstring>
#include <vector>

#include "automation/com/com_base.hpp"
#include "automation/com/variant_value.hpp"

namespace orbelin::test {

using com::ComObject;
using com::ComPtr;

inline LONG& LiveTestObjects() noexcept {
  static LONG count = 0;
  return count;
}

struct Counted {
  Counted() noexcept { InterlockedIncrement(&LiveTestObjects()); }
  ~Counted() { InterlockedDecrement(&LiveTestObjects()); }
};

// A dispatch object with no members.
class PlainObject final : public ComObject<PlainObject, IDispatch>, Counted {
 public:
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
};

// An object reached only through IUnknown.
class BareObject final : public ComObject<BareObject, IUnknown>, Counted {};

class TestCollection;

class Enumerator final : public ComObject<Enumerator, IEnumVARIANT>, Counted {
 public:
  Enumerator(IDispatch* owner, const std::vector<VARIANT>* items) : owner_(owner), items_(items) {}
  STDMETHODIMP Next(ULONG n, VARIANT* out, ULONG* fetched) override {
    ULONG got = 0;
    while (got < n && at_ < items_->size()) {
      VariantInit(&out[got]);
      VariantCopy(&out[got], const_cast<VARIANT*>(&(*items_)[at_++]));
      ++got;
    }
    if (fetched) *fetched = got;
    return got == n ? S_OK : S_FALSE;
  }
  STDMETHODIMP Skip(ULONG n) override {
    at_ += n;
    return at_ <= items_->size() ? S_OK : S_FALSE;
  }
  STDMETHODIMP Reset() override {
    at_ = 0;
    return S_OK;
  }
  STDMETHODIMP Clone(IEnumVARIANT**) override { return E_NOTIMPL; }

 private:
  ComPtr<IDispatch> owner_;  // keeps the items alive
  const std::vector<VARIANT>* items_;
  std::size_t at_ = 0;
};

// An ordered collection: Add, Count, Item (1-based) and _NewEnum, and the
// collection interface answered through QueryInterface. A broken one answers
// the interface but fails _NewEnum.
class TestCollection final : public ComObject<TestCollection, IDispatch>, Counted {
 public:
  explicit TestCollection(bool broken = false) noexcept : broken_(broken) {}
  ~TestCollection() override {
    for (VARIANT& v : items_) VariantClear(&v);
  }
  void* QueryExtra(REFIID iid) noexcept {
    return iid == com::kCollectionIid ? static_cast<IDispatch*>(this) : nullptr;
  }
  void Add(const VARIANT& v) {
    VARIANT copy;
    VariantInit(&copy);
    VariantCopyInd(&copy, const_cast<VARIANT*>(&v));
    items_.push_back(copy);
  }

  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
    if (count == 0) return S_OK;
    if (!_wcsicmp(names[0], L"Add"))
      ids[0] = 1;
    else if (!_wcsicmp(names[0], L"Count"))
      ids[0] = 2;
    else if (!_wcsicmp(names[0], L"Item"))
      ids[0] = 0;
    else if (!_wcsicmp(names[0], L"_NewEnum"))
      ids[0] = DISPID_NEWENUM;
    return ids[0] == DISPID_UNKNOWN || count > 1 ? DISP_E_UNKNOWNNAME : S_OK;
  }
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO*, UINT*) override {
    if (result) VariantInit(result);
    switch (id) {
      case DISPID_NEWENUM: {
        if (!result) return E_POINTER;
        if (broken_) return E_NOTIMPL;
        result->vt = VT_UNKNOWN;
        result->punkVal = new Enumerator(this, &items_);
        return S_OK;
      }
      case 1:
        if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
        Add(params->rgvarg[0]);
        return S_OK;
      case 2:
        if (result) {
          result->vt = VT_I4;
          result->lVal = static_cast<LONG>(items_.size());
        }
        return S_OK;
      case 0: {
        if (params->cArgs != 1) return DISP_E_BADPARAMCOUNT;
        VARIANT index;
        VariantInit(&index);
        if (FAILED(VariantChangeType(&index, &params->rgvarg[0], 0, VT_I4)))
          return DISP_E_TYPEMISMATCH;
        if (index.lVal < 1 || index.lVal > static_cast<LONG>(items_.size())) return DISP_E_BADINDEX;
        return result ? VariantCopy(result, &items_[index.lVal - 1]) : S_OK;
      }
    }
    return DISP_E_MEMBERNOTFOUND;
  }

 private:
  bool broken_;
  std::vector<VARIANT> items_;
};

// A record of one 32-bit field, described by a hand-written IRecordInfo.
struct TestRecordData {
  LONG n;
};

class TestRecordInfo final : public ComObject<TestRecordInfo, IRecordInfo>, Counted {
 public:
  STDMETHODIMP RecordInit(PVOID p) override {
    std::memset(p, 0, sizeof(TestRecordData));
    return S_OK;
  }
  STDMETHODIMP RecordClear(PVOID) override { return S_OK; }
  STDMETHODIMP RecordCopy(PVOID from, PVOID to) override {
    std::memcpy(to, from, sizeof(TestRecordData));
    return S_OK;
  }
  STDMETHODIMP GetGuid(GUID* g) override {
    *g = GUID{0x1D5A7C3E, 0x8B2F, 0x4C61, {0x9E, 0x04, 0x6A, 0x3B, 0x7D, 0x52, 0xC1, 0x8F}};
    return S_OK;
  }
  STDMETHODIMP GetName(BSTR* name) override {
    *name = SysAllocString(L"TestRecord");
    return S_OK;
  }
  STDMETHODIMP GetSize(ULONG* size) override {
    *size = sizeof(TestRecordData);
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetField(PVOID, LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetFieldNoCopy(PVOID, LPCOLESTR, VARIANT*, PVOID*) override { return E_NOTIMPL; }
  STDMETHODIMP PutField(ULONG, PVOID, LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP PutFieldNoCopy(ULONG, PVOID, LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }
  STDMETHODIMP GetFieldNames(ULONG*, BSTR*) override { return E_NOTIMPL; }
  WINBOOL STDMETHODCALLTYPE IsMatchingType(IRecordInfo* other) override { return other == this; }
  PVOID STDMETHODCALLTYPE RecordCreate() override {
    auto* p = static_cast<TestRecordData*>(CoTaskMemAlloc(sizeof(TestRecordData)));
    if (p) p->n = 0;
    if (p) InterlockedIncrement(&LiveRecords());
    return p;
  }
  STDMETHODIMP RecordCreateCopy(PVOID from, PVOID* to) override {
    *to = RecordCreate();
    if (!*to) return E_OUTOFMEMORY;
    return RecordCopy(from, *to);
  }
  STDMETHODIMP RecordDestroy(PVOID p) override {
    if (p) {
      CoTaskMemFree(p);
      InterlockedDecrement(&LiveRecords());
    }
    return S_OK;
  }

  // Records made by RecordCreate and not yet destroyed.
  static LONG& LiveRecords() noexcept {
    static LONG count = 0;
    return count;
  }
};

// A VT_RECORD variant holding a new record with field n.
inline void MakeRecord(VARIANT* out, LONG n) {
  auto* info = new TestRecordInfo;
  VariantInit(out);
  out->vt = VT_RECORD;
  out->pRecInfo = info;  // the variant takes the first reference
  out->pvRecord = info->RecordCreate();
  static_cast<TestRecordData*>(out->pvRecord)->n = n;
}

}  // namespace orbelin::test

#endif  // ORBELIN_TESTS_COM_TEST_OBJECTS_HPP_
