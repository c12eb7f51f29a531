// The core's Values as automation VARIANTs: scalars, arrays as SAFEARRAYs of
// their element type, and the client's objects and records handed back.
#include <cstring>
#include <limits>

#include "automation/com/safe_array.hpp"
#include "automation/com/variant_value.hpp"
#include "orbelin/error.hpp"

namespace orbelin::com {
namespace {

[[noreturn]] void Fail(std::int32_t number) { throw Error::FromNumber(number); }

// The variant type in which an array of Values of kind k travels.
VARTYPE ElementType(ValueKind k) {
  switch (k) {
    case kInt16:
      return VT_I2;
    case kInt32:
      return VT_I4;
    case kSingle:
      return VT_R4;
    case kDouble:
      return VT_R8;
    case kCurrency:
      return VT_CY;
    case kDate:
      return VT_DATE;
    case kText:
      return VT_BSTR;
    case kObject:
      return VT_DISPATCH;
    case kErrorCode:
      return VT_ERROR;
    case kBoolean:
      return VT_BOOL;
    case kVariant:
      return VT_VARIANT;
    case kDataObject:
      return VT_UNKNOWN;
    case kDecimal:
      return VT_DECIMAL;
    case kByte:
      return VT_UI1;
    case kIntPtr:
      return VT_INT;
    case kRecord:
      return VT_RECORD;
    default:
      Fail(kErrTypeMismatch);
  }
}

IDispatch* DispatchOf(const std::shared_ptr<Object>& object) {
  if (!object) return nullptr;
  if (auto* c = dynamic_cast<const ClientCollection*>(object.get())) {
    c->dispatch()->AddRef();
    return c->dispatch();
  }
  if (auto* o = dynamic_cast<const ClientObject*>(object.get())) {
    IDispatch* d = nullptr;
    if (SUCCEEDED(o->unknown()->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)))) {
      return d;
    }
  }
  Fail(kErrTypeMismatch);
}

IUnknown* UnknownOf(const std::shared_ptr<Object>& object) {
  if (!object) return nullptr;
  if (auto* c = dynamic_cast<const ClientCollection*>(object.get())) {
    c->dispatch()->AddRef();
    return c->dispatch();
  }
  if (auto* o = dynamic_cast<const ClientObject*>(object.get())) {
    o->unknown()->AddRef();
    return o->unknown();
  }
  Fail(kErrTypeMismatch);
}

const ClientRecord& RecordOf(const Value& v) {
  auto* r = dynamic_cast<const ClientRecord*>(v.object().get());
  if (!r) Fail(kErrTypeMismatch);
  return *r;
}

std::size_t PayloadSize(VARTYPE vt) {
  switch (vt) {
    case VT_I2:
    case VT_BOOL:
      return 2;
    case VT_I4:
    case VT_R4:
    case VT_ERROR:
    case VT_INT:
      return 4;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
      return 8;
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return sizeof(void*);
    case VT_UI1:
      return 1;
    default:
      return 0;
  }
}

void ToSafeArray(const ArrayData& data, VARIANT* out) {
  const VARTYPE element_vt = ElementType(data.element_kind);
  const auto dims = static_cast<UINT>(data.bounds.size());
  if (dims == 0) {
    out->vt = VT_ARRAY | element_vt;
    out->parray = nullptr;
    return;
  }
  std::vector<SAFEARRAYBOUND> bounds(dims);
  for (UINT k = 0; k < dims; ++k) {
    bounds[k].cElements = static_cast<ULONG>(data.bounds[k].length());
    bounds[k].lLbound = data.bounds[k].lower;
  }
  IRecordInfo* record_info = nullptr;
  if (element_vt == VT_RECORD) {
    if (data.elements.empty()) Fail(kErrTypeMismatch);
    record_info = RecordOf(data.elements.front()).info();
  }
  SAFEARRAY* array = SafeArrayCreateEx(element_vt, dims, bounds.data(), record_info);
  if (!array) Fail(kErrTypeMismatch);
  try {
    if (!data.elements.empty()) {
      ArrayLock lock(array);
      std::vector<LONG> idx(dims);
      for (UINT k = 0; k < dims; ++k) idx[k] = data.bounds[k].lower;
      std::size_t i = 0;
      do {
        void* element = nullptr;
        if (FAILED(SafeArrayPtrOfIndex(array, idx.data(), &element))) Fail(kErrSubscriptOutOfRange);
        const Value& e = data.elements[i++];
        if (element_vt == VT_RECORD) {
          const ClientRecord& r = RecordOf(e);
          if (r.data() && FAILED(record_info->RecordCopy(r.data(), element)))
            Fail(kErrTypeMismatch);
          continue;
        }
        Variant item;
        FromValue(e, item.get());
        if (element_vt == VT_VARIANT) {
          item.Detach(static_cast<VARIANT*>(element));
        } else if (element_vt == VT_DECIMAL) {
          *static_cast<DECIMAL*>(element) = item->decVal;
          static_cast<DECIMAL*>(element)->wReserved = 0;
        } else {
          if (item->vt != element_vt)
            Fail(kErrOverflow);  // a machine-size integer too big for VT_INT
          std::memcpy(element, &item->bVal, PayloadSize(element_vt));
          VariantInit(item.get());  // the element owns what the payload points to
        }
      } while (NextIndex(idx, data.bounds));
    }
  } catch (...) {
    SafeArrayDestroy(array);
    throw;
  }
  out->vt = VT_ARRAY | element_vt;
  out->parray = array;
}

}  // namespace

void FromValue(const Value& v, VARIANT* out) {
  VariantInit(out);
  if (v.is_array()) return ToSafeArray(v.array(), out);
  switch (v.kind()) {
    case kEmpty:
      break;
    case kNull:
      out->vt = VT_NULL;
      break;
    case kInt16:
      out->vt = VT_I2;
      out->iVal = static_cast<SHORT>(v.integer());
      break;
    case kInt32:
      out->vt = VT_I4;
      out->lVal = static_cast<LONG>(v.integer());
      break;
    case kSingle:
      out->vt = VT_R4;
      out->fltVal = static_cast<FLOAT>(v.real());
      break;
    case kDouble:
      out->vt = VT_R8;
      out->dblVal = v.real();
      break;
    case kCurrency:
      out->vt = VT_CY;
      out->cyVal.int64 = v.currency_units();
      break;
    case kDate:
      out->vt = VT_DATE;
      out->date = v.real();
      break;
    case kText:
      out->bstrVal = Bstr(v.text()).Detach();
      out->vt = VT_BSTR;
      break;
    case kObject:
      out->pdispVal = DispatchOf(v.object());
      out->vt = VT_DISPATCH;
      break;
    case kErrorCode:
      out->vt = VT_ERROR;
      out->scode = v.error_code();
      break;
    case kBoolean:
      out->vt = VT_BOOL;
      out->boolVal = v.boolean() ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case kDataObject:
      out->punkVal = UnknownOf(v.object());
      out->vt = VT_UNKNOWN;
      break;
    case kDecimal: {
      const Decimal& d = v.decimal();
      out->decVal.Hi32 = d.hi;
      out->decVal.Lo64 = d.lo;
      out->decVal.scale = d.scale;
      out->decVal.sign = d.negative ? DECIMAL_NEG : 0;
      out->vt = VT_DECIMAL;
      break;
    }
    case kByte:
      out->vt = VT_UI1;
      out->bVal = static_cast<BYTE>(v.integer());
      break;
    case kIntPtr: {
      const std::int64_t n = v.integer();
      if (n >= std::numeric_limits<INT>::min() && n <= std::numeric_limits<INT>::max()) {
        out->vt = VT_INT;
        out->intVal = static_cast<INT>(n);
      } else {
        out->vt = VT_I8;
        out->llVal = n;
      }
      break;
    }
    case kRecord: {
      const ClientRecord& r = RecordOf(v);
      void* copy = nullptr;
      if (r.data() && FAILED(r.info()->RecordCreateCopy(r.data(), &copy))) Fail(kErrTypeMismatch);
      r.info()->AddRef();
      out->pRecInfo = r.info();
      out->pvRecord = copy;
      out->vt = VT_RECORD;
      break;
    }
    default:
      Fail(kErrTypeMismatch);
  }
}

}  // namespace orbelin::com
