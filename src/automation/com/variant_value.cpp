// Automation VARIANTs to the core's Values: every variant kind, arrays
// element by element, client collections through _NewEnum.
#include "automation/com/variant_value.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "automation/com/safe_array.hpp"
#include "orbelin/error.hpp"

namespace orbelin::com {
namespace {

// Collections are read to this depth of nesting. The builder looks at the
// items of a list argument and, for an item that is itself a list, at that
// list's items by kind; it never goes further. Deeper collections are kept as
// references without their items, which also stops a collection that holds
// itself from being read for ever.
constexpr int kCollectionDepth = 3;

// How deep the reading has gone: collections, and arrays and collections
// together (kMaxValueNesting at most), counted as they are entered, so that a
// client's nest or an array that holds itself fails before it exhausts the
// stack.
struct Depth {
  int collections = 0;
  int nesting = 0;
  Depth Inner(bool collection) const {
    if (nesting >= kMaxValueNesting) throw Error::FromNumber(kErrOutOfStackSpace);
    return {collections + (collection ? 1 : 0), nesting + 1};
  }
};

[[noreturn]] void Fail(std::int32_t number) { throw Error::FromNumber(number); }

template <class T>
T Load(const void* p) noexcept {
  return LoadUnaligned<T>(p);
}

[[noreturn]] void FailUnsupportedType() { Fail(kErrUnsupportedType); }

Value Convert(const VARIANT& v, Depth depth);

Value DecimalValue(const DECIMAL& d) {
  if (d.scale > 28) Fail(kErrTypeMismatch);
  Decimal r;
  r.hi = d.Hi32;
  r.lo = d.Lo64;
  r.scale = d.scale;
  r.negative = (d.sign & DECIMAL_NEG) != 0;
  return Value::FromDecimal(r);
}

Value WholeDecimal(std::uint64_t magnitude, bool negative) {
  Decimal r;
  r.lo = magnitude;
  r.negative = negative && magnitude != 0;
  return Value::FromDecimal(r);
}

// The Value kind that holds the elements of a SAFEARRAY of vt.
ValueKind ElementKind(VARTYPE vt) {
  switch (vt) {
    case VT_I2:
    case VT_I1:
      return kInt16;
    case VT_I4:
    case VT_UI2:
      return kInt32;
    case VT_R4:
      return kSingle;
    case VT_R8:
      return kDouble;
    case VT_CY:
      return kCurrency;
    case VT_DATE:
      return kDate;
    case VT_BSTR:
      return kText;
    case VT_DISPATCH:
      return kObject;
    case VT_ERROR:
      return kErrorCode;
    case VT_BOOL:
      return kBoolean;
    case VT_VARIANT:
      return kVariant;
    case VT_UNKNOWN:
      return kDataObject;
    case VT_DECIMAL:
    case VT_UI4:
    case VT_UINT:
    case VT_UI8:
      return kDecimal;
    case VT_UI1:
      return kByte;
    case VT_INT:
    case VT_I8:
      return kIntPtr;
    case VT_RECORD:
      return kRecord;
    default:
      FailUnsupportedType();
  }
}

// Reads every item of a client's collection through its _NewEnum.
void ReadItems(IDispatch* dispatch, ClientCollection& collection, Depth depth) {
  DISPPARAMS none = {};
  Variant result;
  EXCEPINFO info = {};
  HRESULT hr =
      dispatch->Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT,
                       DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, result.get(), &info, nullptr);
  SysFreeString(info.bstrSource);
  SysFreeString(info.bstrDescription);
  SysFreeString(info.bstrHelpFile);
  // A collection that cannot be enumerated is an argument of the wrong kind,
  // not a member the server lacks.
  if (FAILED(hr)) Fail(kErrTypeMismatch);
  ComPtr<IEnumVARIANT> items;
  if (result->vt == VT_UNKNOWN && result->punkVal) {
    items = ComPtr<IUnknown>(result->punkVal).As<IEnumVARIANT>(IID_IEnumVARIANT);
  } else if (result->vt == VT_DISPATCH && result->pdispVal) {
    items = ComPtr<IDispatch>(result->pdispVal).As<IEnumVARIANT>(IID_IEnumVARIANT);
  }
  if (!items) Fail(kErrTypeMismatch);
  for (;;) {
    Variant item;
    ULONG fetched = 0;
    if (items->Next(1, item.get(), &fetched) != S_OK || fetched != 1) break;
    collection.Add(Convert(*item.get(), depth));
  }
}

Value ObjectValue(IDispatch* dispatch, Depth depth) {
  if (!dispatch) return Value::Nothing();
  ComPtr<IDispatch> held(dispatch);
  if (held.As<IUnknown>(kCollectionIid)) {
    auto collection = std::make_shared<ClientCollection>(held);
    if (depth.collections < kCollectionDepth) ReadItems(dispatch, *collection, depth.Inner(true));
    return Value::ObjectRef(std::move(collection));
  }
  return Value::ObjectRef(std::make_shared<ClientObject>(ComPtr<IUnknown>(dispatch)));
}

Value RecordValue(IRecordInfo* info, void* data) {
  if (!info) Fail(kErrTypeMismatch);
  return Value::Record(std::make_shared<ClientRecord>(info, data));
}

// The number of elements the bounds describe. A descriptor the client made
// can claim any bounds, so the product is checked at every step: an array
// claiming more elements than fit this process's address space, as the
// client's data (element_size bytes each) or as Values, fails with Error 6
// before anything is sized for it.
std::size_t ElementCount(const std::vector<ArrayBound>& bounds, std::size_t element_size) {
  const std::size_t kMaxElements = static_cast<std::size_t>(PTRDIFF_MAX) /
                                   std::max<std::size_t>({sizeof(Value), element_size, 1});
  if (bounds.empty()) return 0;
  std::size_t count = 1;
  for (const ArrayBound& b : bounds) {
    const std::int64_t length = b.length();
    if (length <= 0) return 0;
    if (static_cast<std::uint64_t>(length) > kMaxElements / count) Fail(kErrOverflow);
    count *= static_cast<std::size_t>(length);
  }
  return count;
}

Value Read(VARTYPE vt, const void* p, Depth depth);

// The bounds of dimension d (from 1) of a client's array, computed in 64 bits
// from its descriptor: SafeArrayGetUBound wraps for a dimension that reaches
// past 32 bits. A dimension ending beyond the largest 32-bit position fails
// with Error 9, as a walk past the end would; an empty one starting at the
// smallest position, where no upper bound one below can be written, is kept
// as the empty dimension 0 to -1.
ArrayBound DimensionBounds(const SAFEARRAY& array, UINT d) {
  const SAFEARRAYBOUND& b = array.rgsabound[array.cDims - d];  // stored last dimension first
  const std::int64_t lower = b.lLbound;
  const std::int64_t upper = lower + std::int64_t{b.cElements} - 1;
  if (upper > std::numeric_limits<std::int32_t>::max()) Fail(kErrSubscriptOutOfRange);
  if (upper < std::numeric_limits<std::int32_t>::min()) return ArrayBound{0, -1};
  return ArrayBound{static_cast<std::int32_t>(lower), static_cast<std::int32_t>(upper)};
}

Value ArrayValue(SAFEARRAY* array, VARTYPE element_vt, Depth outer) {
  const Depth depth = outer.Inner(false);
  ArrayData data;
  data.element_kind = ElementKind(element_vt);
  const UINT dims = array ? SafeArrayGetDim(array) : 0;
  for (UINT d = 1; d <= dims; ++d) data.bounds.push_back(DimensionBounds(*array, d));
  const std::size_t count = ElementCount(data.bounds, array ? array->cbElements : 0);
  if (count > 0) {
    ComPtr<IRecordInfo> record_info;
    if (element_vt == VT_RECORD && FAILED(SafeArrayGetRecordInfo(array, record_info.Put()))) {
      Fail(kErrTypeMismatch);
    }
    ArrayLock lock(array);
    data.elements.reserve(count);
    std::vector<LONG> idx(dims);
    for (UINT k = 0; k < dims; ++k) idx[k] = data.bounds[k].lower;
    do {
      void* element = nullptr;
      if (FAILED(SafeArrayPtrOfIndex(array, idx.data(), &element))) Fail(kErrSubscriptOutOfRange);
      data.elements.push_back(element_vt == VT_RECORD ? RecordValue(record_info.get(), element)
                                                      : Read(element_vt, element, depth));
    } while (NextIndex(idx, data.bounds));
  }
  return Value::FromArray(std::move(data));
}

// The Value of a payload of type vt at p: a variant's own payload, what a
// VT_BYREF variant points at, or an array element.
Value Read(VARTYPE vt, const void* p, Depth depth) {
  if (vt & VT_ARRAY) {
    return ArrayValue(Load<SAFEARRAY*>(p), vt & VT_TYPEMASK, depth);
  }
  switch (vt) {
    case VT_EMPTY:
      return Value();
    case VT_NULL:
      return Value::Null();
    case VT_I2:
      return Value(static_cast<std::int16_t>(Load<SHORT>(p)));
    case VT_I4:
      return Value(static_cast<std::int32_t>(Load<LONG>(p)));
    case VT_R4:
      return Value::Single(Load<FLOAT>(p));
    case VT_R8:
      return Value(Load<DOUBLE>(p));
    case VT_CY:
      return Value::CurrencyUnits(Load<CY>(p).int64);
    case VT_DATE:
      return Value::Date(Load<DATE>(p));
    case VT_BSTR:
      return Value(std::u16string(TextOf(Load<BSTR>(p))));
    case VT_DISPATCH:
      return ObjectValue(Load<IDispatch*>(p), depth);
    case VT_ERROR:
      return Value::ErrorCode(Load<SCODE>(p));
    case VT_BOOL:
      return Value(Load<VARIANT_BOOL>(p) != VARIANT_FALSE);
    case VT_VARIANT:
      return Convert(*InnermostVariant(const_cast<VARIANT*>(static_cast<const VARIANT*>(p))),
                     depth);
    case VT_UNKNOWN: {
      IUnknown* unknown = Load<IUnknown*>(p);
      return Value::DataObject(unknown ? std::make_shared<ClientObject>(ComPtr<IUnknown>(unknown))
                                       : nullptr);
    }
    case VT_DECIMAL:
      return DecimalValue(Load<DECIMAL>(p));
    case VT_I1:
      return Value(static_cast<std::int16_t>(Load<signed char>(p)));
    case VT_UI1:
      return Value::Byte(Load<BYTE>(p));
    case VT_UI2:
      return Value(static_cast<std::int32_t>(Load<USHORT>(p)));
    case VT_UI4:
      return WholeDecimal(Load<ULONG>(p), false);
    case VT_UINT:
      return WholeDecimal(Load<UINT>(p), false);
    case VT_I8:
      return Value::IntPtr(Load<LONGLONG>(p));
    case VT_UI8:
      return WholeDecimal(Load<ULONGLONG>(p), false);
    case VT_INT:
      return Value::IntPtr(Load<INT>(p));
    default:
      FailUnsupportedType();
  }
}

Value Convert(const VARIANT& unaligned, Depth depth) {
  const VARIANT v = LoadUnaligned<VARIANT>(&unaligned);
  const VARTYPE vt = v.vt;
  if (vt == VT_DECIMAL) return DecimalValue(v.decVal);  // the decimal overlaps vt
  if ((vt & VT_TYPEMASK) == VT_RECORD && !(vt & VT_ARRAY)) {
    return RecordValue(v.pRecInfo, v.pvRecord);
  }
  if (vt & VT_BYREF) {
    if (!v.byref) Fail(kErrTypeMismatch);
    return Read(vt & ~VT_BYREF, v.byref, depth);
  }
  return Read(vt, &v.bVal, depth);
}

}  // namespace

ClientRecord::ClientRecord(IRecordInfo* info, void* data) : info_(info) {
  if (data && FAILED(info->RecordCreateCopy(data, &data_))) Fail(kErrTypeMismatch);
}

ClientRecord::~ClientRecord() {
  if (data_) info_->RecordDestroy(data_);
}

VARIANT* InnermostVariant(VARIANT* v) {
  // Two walkers, one twice as fast: in a chain that loops the fast one comes
  // round to the slow one, so any loop is found with no memory of the chain.
  VARIANT* slow = v;
  VARIANT* fast = v;
  const auto next = [](VARIANT* at) -> VARIANT* {
    const VARIANT current = LoadUnaligned<VARIANT>(at);
    if (current.vt != (VT_BYREF | VT_VARIANT)) return nullptr;
    if (!current.pvarVal) Fail(kErrTypeMismatch);
    return current.pvarVal;
  };
  for (;;) {
    VARIANT* step = next(fast);
    if (!step) return fast;
    fast = step;
    step = next(fast);
    if (!step) return fast;
    fast = step;
    slow = next(slow);
    if (slow == fast) Fail(kErrTypeMismatch);
  }
}

Value ToValue(const VARIANT& v) { return Convert(v, Depth{}); }

void RefuseSelfInList(const Value& v, IUnknown* self) {
  if (!self || !(v.is_array() || v.collection())) return;
  ComPtr<IUnknown> identity = ComPtr<IUnknown>(self).As<IUnknown>(IID_IUnknown);
  std::vector<const Value*> pending = {&v.deref()};
  std::unordered_set<const void*> seen;
  while (!pending.empty()) {
    const Value& item = pending.back()->deref();
    pending.pop_back();
    if (item.is_array()) {
      if (!seen.insert(&item.array()).second) continue;
      for (const Value& e : item.array().elements) pending.push_back(&e);
      continue;
    }
    const ValueKind kind = item.kind();
    if (kind != kObject && kind != kDataObject) continue;
    const Object* object = item.object().get();
    if (!object || !seen.insert(object).second) continue;
    IUnknown* unknown = nullptr;
    if (const auto* client = dynamic_cast<const ClientObject*>(object)) unknown = client->unknown();
    const auto* collection = dynamic_cast<const ClientCollection*>(object);
    if (collection) unknown = collection->dispatch();
    if (unknown && ComPtr<IUnknown>(unknown).As<IUnknown>(IID_IUnknown).get() == identity.get()) {
      Fail(kErrInvalidListElement);
    }
    if (collection) {
      for (const Value& e : *collection) pending.push_back(&e);
    }
  }
}

}  // namespace orbelin::com
