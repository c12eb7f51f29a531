// Automation VARIANTs and the core's Values, both ways.
//
// Every variant kind has a Value: VT_BYREF is looked through, a SAFEARRAY
// keeps its element kind, bounds and dimensions, an object reference keeps
// the client's object alive for as long as the Value (or a copy the builder
// stores) lives, and an object answering the collection interface becomes a
// Collection of its items in enumeration order. VT_INT and VT_I8 are the
// machine-size integer (kind 22, 64 bits here); going back it is VT_INT when
// it fits and VT_I8 otherwise. Kinds the core has no number for are widened to
// one that holds the value exactly: VT_I1 to a 16-bit integer, VT_UI2 to a
// 32-bit integer, VT_UI4, VT_UINT and VT_UI8 to a decimal.
//
// Failures throw orbelin::Error: 458 for a variant type that automation does
// not allow, 13 for a Value that has no variant (an object made by the core
// itself), 6 for a number that does not fit the variant it is written into.
#ifndef ORBELIN_AUTOMATION_COM_VARIANT_VALUE_HPP_
#define ORBELIN_AUTOMATION_COM_VARIANT_VALUE_HPP_

#include <windows.h>

#include <oaidl.h>

#include <cstring>
#include <memory>

#include "automation/com/com_base.hpp"
#include "orbelin/value.hpp"

namespace orbelin::com {

// The collection interface of the automation runtime's ordered collection.
inline constexpr GUID kCollectionIid = {
    0xA4C46780, 0x499F, 0x101B, {0xBB, 0x78, 0x00, 0xAA, 0x00, 0x38, 0x3C, 0xBB}};

// An object reference a client passed in (VT_DISPATCH or VT_UNKNOWN).
class ClientObject : public Object {
 public:
  explicit ClientObject(ComPtr<IUnknown> unknown) noexcept : unknown_(std::move(unknown)) {}
  IUnknown* unknown() const noexcept { return unknown_.get(); }

 private:
  ComPtr<IUnknown> unknown_;
};

// A client's collection: its items, read once through _NewEnum, and the
// reference that keeps the client's object alive.
class ClientCollection : public Collection {
 public:
  explicit ClientCollection(ComPtr<IDispatch> dispatch) noexcept : dispatch_(std::move(dispatch)) {}
  IDispatch* dispatch() const noexcept { return dispatch_.get(); }

 private:
  ComPtr<IDispatch> dispatch_;
};

// A user-defined record (VT_RECORD): a copy of the client's data and the
// record information that describes it.
class ClientRecord : public Object {
 public:
  // Copies data; throws Error 13 when the copy fails.
  ClientRecord(IRecordInfo* info, void* data);
  ~ClientRecord() override;
  ClientRecord(const ClientRecord&) = delete;
  ClientRecord& operator=(const ClientRecord&) = delete;

  IRecordInfo* info() const noexcept { return info_.get(); }
  void* data() const noexcept { return data_; }

 private:
  ComPtr<IRecordInfo> info_;
  void* data_ = nullptr;
};

// Reads and writes through a caller's pointers go through memcpy: wine's
// VBScript passes its global variables by reference at addresses that are
// only 4-byte aligned.
template <class T>
T LoadUnaligned(const void* p) noexcept {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

template <class T>
void StoreUnaligned(void* p, const T& value) noexcept {
  std::memcpy(p, &value, sizeof value);
}

// The variant a chain of VT_BYREF | VT_VARIANT references ends at (v itself
// when it is no such reference). Throws Error 13 for a null reference and for
// a chain that leads back into itself.
VARIANT* InnermostVariant(VARIANT* v);

// The Value of a variant, owning everything it holds. Arrays and collections
// nest at most kMaxValueNesting levels (Error 28 beyond, before the client's
// data is read any deeper).
Value ToValue(const VARIANT& v);

// Throws Error 25030 when v is an array or collection that holds, at any
// depth, a reference to the object self (compared by identity): stored in the
// object's own lists it would keep the object alive for ever.
void RefuseSelfInList(const Value& v, IUnknown* self);

// Writes v into *out, which must be empty (VT_EMPTY) or uninitialised.
void FromValue(const Value& v, VARIANT* out);

}  // namespace orbelin::com

#endif  // ORBELIN_AUTOMATION_COM_VARIANT_VALUE_HPP_
