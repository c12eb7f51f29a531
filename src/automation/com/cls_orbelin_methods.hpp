// The early-bound methods every class of the server shares: the 33 members
// of _clsOrbelin, IDispatch over the late-bound layer and ISupportErrorInfo,
// for a class whose dual interface is _clsOrbelin or derived from it
// (_clsOrbelinEx). The interface table calls the builder directly.
//
// Derived (the final class) names its interface's id (kInterfaceId), the
// type library resource that describes it (kTypeLibResource), its ProgID
// (kProgId) and answers the interfaces it adds (QueryExtra).
#ifndef ORBELIN_AUTOMATION_COM_CLS_ORBELIN_METHODS_HPP_
#define ORBELIN_AUTOMATION_COM_CLS_ORBELIN_METHODS_HPP_

#include <memory>
#include <new>
#include <string_view>
#include <vector>

#include "Orbelin.h"
#include "automation/com/com_base.hpp"
#include "automation/com/late_binding.hpp"
#include "automation/com/server.hpp"
#include "automation/com/variant_value.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/error.hpp"

namespace orbelin::com {
namespace methods {

// Runs one early-bound call: an Error becomes its failure status plus the
// error information, with source as its source.
template <class F>
HRESULT Guard(std::u16string_view source, F&& body) noexcept {
  try {
    body();
    return S_OK;
  } catch (const Error& e) {
    return ReportError(e.number(), e.description(), source);
  } catch (const std::bad_alloc&) {
    return ReportError(kErrOutOfMemory, StandardDescription(kErrOutOfMemory), source);
  } catch (...) {
    return E_UNEXPECTED;
  }
}

inline bool IsOmitted(const VARIANT* v) noexcept {
  return !v || (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND);
}

// The elements of a parameter array, first to last.
inline std::vector<Value> ParamArray(SAFEARRAY** args) {
  if (!args || !*args) return {};
  VARTYPE vt = VT_VARIANT;
  SafeArrayGetVartype(*args, &vt);
  VARIANT wrapper;
  wrapper.vt = VT_ARRAY | vt;
  wrapper.parray = *args;
  Value list = ToValue(wrapper);
  return list.array().elements;
}

inline std::u16string_view Text(BSTR b) noexcept { return TextOf(b); }

inline VARIANT_BOOL Bool(bool b) noexcept { return b ? VARIANT_TRUE : VARIANT_FALSE; }

template <class Out, class In>
HRESULT Read(Out* out, In value) noexcept {
  if (!out) return E_POINTER;
  *out = static_cast<Out>(value);
  return S_OK;
}

}  // namespace methods

template <class Derived, class Interface>
class ClsOrbelinMethods : public ComObject<Derived, Interface, ISupportErrorInfo> {
 public:
  // ---- IDispatch ----------------------------------------------------------

  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }

  STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    if (!type_info_) {
      ComPtr<ITypeLib> library;
      HRESULT hr = LoadServerTypeLib(library.Put(), Derived::kTypeLibResource);
      if (FAILED(hr)) return hr;
      hr = library->GetTypeInfoOfGuid(Derived::kInterfaceId, type_info_.Put());
      if (FAILED(hr)) return hr;
    }
    *out = ComPtr<ITypeInfo>(type_info_).Detach();
    return S_OK;
  }

  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return NamesToIds(*object_, names, count, ids);
  }

  STDMETHODIMP Invoke(DISPID member, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* exception, UINT* arg_error) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    return InvokeLateBound(*object_, Identity(), Source(), member, flags, params, result, exception,
                           arg_error);
  }

  // ---- ISupportErrorInfo -------------------------------------------------------

  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
    return iid == Derived::kInterfaceId || iid == IID__clsOrbelin || iid == IID_IDispatch ? S_OK
                                                                                          : S_FALSE;
  }

  // ---- _clsOrbelin, in slot order ------------------------------------------------

  STDMETHODIMP AddField(BSTR FieldName, BSTR TableName) override {
    return methods::Guard(
        Source(), [&] { builder().AddField(methods::Text(FieldName), methods::Text(TableName)); });
  }

  STDMETHODIMP AddSimpleWhereClause(BSTR FieldName, VARIANT Value, BSTR TableName,
                                    ::CLAUSE_OPERATOR* Op, ::WHERE_CLAUSE_LOGIC* Logic) override {
    return methods::Guard(Source(), [&] {
      const orbelin::Value value = ToValue(Value);
      auto op = Op ? static_cast<orbelin::CLAUSE_OPERATOR>(*Op) : orbelin::kDefaultOp;
      struct WriteOp {
        ::CLAUSE_OPERATOR* to;
        orbelin::CLAUSE_OPERATOR& from;
        ~WriteOp() {
          if (to) *to = static_cast<::CLAUSE_OPERATOR>(from);
        }
      } write_op{Op, op};
      builder().AddSimpleWhereClause(
          methods::Text(FieldName), value, methods::Text(TableName), &op,
          Logic ? static_cast<orbelin::WHERE_CLAUSE_LOGIC>(*Logic) : orbelin::kDefaultLogic);
    });
  }

  STDMETHODIMP Reset() override {
    return methods::Guard(Source(), [&] { builder().Reset(); });
  }

  STDMETHODIMP get_StatementType(::STATEMENT_TYPE* out) override {
    return methods::Read(out, builder().StatementType());
  }
  STDMETHODIMP put_StatementType(::STATEMENT_TYPE value) override {
    return methods::Guard(
        Source(), [&] { builder().StatementType(static_cast<orbelin::STATEMENT_TYPE>(value)); });
  }

  STDMETHODIMP AddOrderClause(BSTR FieldName, VARIANT* OrderDesc, BSTR TableName) override {
    return methods::Guard(Source(), [&] {
      const orbelin::Value desc = methods::IsOmitted(OrderDesc)
                                      ? orbelin::Value(orbelin::kDefaultOrderDesc)
                                      : ToValue(*OrderDesc);
      builder().AddOrderClause(methods::Text(FieldName), desc, methods::Text(TableName));
    });
  }

  STDMETHODIMP get_SQL(BSTR* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return methods::Guard(Source(), [&] { *out = Bstr(builder().SQL()).Detach(); });
  }

  STDMETHODIMP AddComplexWhereClause(BSTR Clause, ::WHERE_CLAUSE_LOGIC* Logic) override {
    return methods::Guard(Source(), [&] {
      builder().AddComplexWhereClause(
          methods::Text(Clause),
          Logic ? static_cast<orbelin::WHERE_CLAUSE_LOGIC>(*Logic) : orbelin::kDefaultLogic);
    });
  }

  STDMETHODIMP AddTable(BSTR TableName) override {
    return methods::Guard(Source(), [&] { builder().AddTable(methods::Text(TableName)); });
  }

  STDMETHODIMP SetupJoin(BSTR Table1, BSTR Field1, BSTR Table2, BSTR Field2, ::CLAUSE_OPERATOR* Op,
                         ::JOIN_TYPE* JoinType) override {
    return methods::Guard(Source(), [&] {
      builder().SetupJoin(
          methods::Text(Table1), methods::Text(Field1), methods::Text(Table2),
          methods::Text(Field2),
          Op ? static_cast<orbelin::CLAUSE_OPERATOR>(*Op) : orbelin::kDefaultOp,
          JoinType ? static_cast<orbelin::JOIN_TYPE>(*JoinType) : orbelin::kOmittedJoinType);
    });
  }

  STDMETHODIMP ListAddFields(VARIANT FieldList, BSTR TableName) override {
    return methods::Guard(
        Source(), [&] { builder().ListAddFields(List(FieldList), methods::Text(TableName)); });
  }

  STDMETHODIMP ListAddValues(VARIANT ValueList) override {
    return methods::Guard(Source(), [&] { builder().ListAddValues(List(ValueList)); });
  }

  STDMETHODIMP AddFields(SAFEARRAY** args) override {
    return methods::Guard(Source(), [&] { builder().AddFields(Items(args)); });
  }

  STDMETHODIMP put_ComplexFromClause(BSTR value) override {
    return methods::Guard(Source(), [&] { builder().ComplexFromClause(methods::Text(value)); });
  }
  STDMETHODIMP get_ComplexFromClause(BSTR* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return methods::Guard(Source(), [&] { *out = Bstr(builder().ComplexFromClause()).Detach(); });
  }

  STDMETHODIMP get_TableCount(LONG* out) override {
    if (!out) return E_POINTER;
    return methods::Guard(Source(), [&] { *out = builder().TableCount(); });
  }

  STDMETHODIMP AddValues(SAFEARRAY** args) override {
    return methods::Guard(Source(), [&] { builder().AddValues(Items(args)); });
  }

  STDMETHODIMP AddValue(VARIANT Value) override {
    return methods::Guard(Source(), [&] { builder().AddValue(ToValue(Value)); });
  }

  STDMETHODIMP get_AutoQuote(VARIANT_BOOL* out) override {
    return methods::Read(out, methods::Bool(builder().AutoQuote()));
  }
  STDMETHODIMP put_AutoQuote(VARIANT_BOOL value) override {
    return methods::Guard(Source(), [&] { builder().AutoQuote(value != VARIANT_FALSE); });
  }
  STDMETHODIMP get_AutoLike(VARIANT_BOOL* out) override {
    return methods::Read(out, methods::Bool(builder().AutoLike()));
  }
  STDMETHODIMP put_AutoLike(VARIANT_BOOL value) override {
    return methods::Guard(Source(), [&] { builder().AutoLike(value != VARIANT_FALSE); });
  }

  STDMETHODIMP ClearFromClause() override {
    return methods::Guard(Source(), [&] { builder().ClearFromClause(); });
  }
  STDMETHODIMP ClearWhereClause() override {
    return methods::Guard(Source(), [&] { builder().ClearWhereClause(); });
  }
  STDMETHODIMP ClearOrderClause() override {
    return methods::Guard(Source(), [&] { builder().ClearOrderClause(); });
  }
  STDMETHODIMP ClearFields() override {
    return methods::Guard(Source(), [&] { builder().ClearFields(); });
  }
  STDMETHODIMP ClearValues() override {
    return methods::Guard(Source(), [&] { builder().ClearValues(); });
  }

  STDMETHODIMP get_JoinType(::JOIN_TYPE* out) override {
    return methods::Read(out, builder().JoinType());
  }
  STDMETHODIMP put_JoinType(::JOIN_TYPE value) override {
    return methods::Guard(Source(),
                          [&] { builder().JoinType(static_cast<orbelin::JOIN_TYPE>(value)); });
  }
  STDMETHODIMP get_SQLType(::SQL_TYPE* out) override {
    return methods::Read(out, builder().SQLType());
  }
  STDMETHODIMP put_SQLType(::SQL_TYPE value) override {
    return methods::Guard(Source(),
                          [&] { builder().SQLType(static_cast<orbelin::SQL_TYPE>(value)); });
  }
  STDMETHODIMP get_AutoBracket(VARIANT_BOOL* out) override {
    return methods::Read(out, methods::Bool(builder().AutoBracket()));
  }
  STDMETHODIMP put_AutoBracket(VARIANT_BOOL value) override {
    return methods::Guard(Source(), [&] { builder().AutoBracket(value != VARIANT_FALSE); });
  }

 protected:
  explicit ClsOrbelinMethods(std::unique_ptr<AutomationObject> object) noexcept
      : object_(std::move(object)) {}

  AutomationObject& object() noexcept { return *object_; }
  clsOrbelin& builder() noexcept { return object_->builder(); }
  static std::u16string_view Source() noexcept { return Derived::kProgId; }
  IUnknown* Identity() noexcept { return static_cast<Interface*>(this); }

  // A list argument; one that holds this object is refused (25030).
  orbelin::Value List(const VARIANT& list) {
    orbelin::Value v = ToValue(list);
    RefuseSelfInList(v, Identity());
    return v;
  }
  std::vector<orbelin::Value> Items(SAFEARRAY** args) {
    std::vector<orbelin::Value> items = methods::ParamArray(args);
    for (const orbelin::Value& v : items) RefuseSelfInList(v, Identity());
    return items;
  }

 private:
  std::unique_ptr<AutomationObject> object_;
  ComPtr<ITypeInfo> type_info_;
};

// A new Object over a fresh instance of the class its ProgID names, as
// interface iid: what CreateClsOrbelin and CreateClsOrbelinEx return.
template <class Object>
HRESULT CreateServerObject(REFIID iid, void** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  try {
    const ClassFactory* factory = ClassFactory::Find(Object::kProgId);
    if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
    auto* object = new Object(factory->CreateInstance());
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace orbelin::com

#endif  // ORBELIN_AUTOMATION_COM_CLS_ORBELIN_METHODS_HPP_
