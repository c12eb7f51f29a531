// The COM object behind clsOrbelin: the dual interface _clsOrbelin, whose
// interface table calls the builder directly and whose IDispatch goes through
// the portable late-bound layer, so that script engines see the same
// defaults, by-reference write-back and parameter arrays as the host.
#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "automation/com/call_arguments.hpp"
#include "automation/com/com_base.hpp"
#include "automation/com/server.hpp"
#include "automation/com/variant_value.hpp"
#include "orbelin/dispatch.hpp"
#include "orbelin/error.hpp"
#include "orbelin/internal/orbelin_library.hpp"
#include "orbelin_idl.h"

namespace orbelin::com {
namespace {

// Runs one early-bound call: an Error becomes its failure status plus the
// error information.
template <class F>
HRESULT Guard(F&& body) noexcept {
  try {
    body();
    return S_OK;
  } catch (const Error& e) {
    return ReportError(e.number(), e.description());
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

bool IsOmitted(const VARIANT* v) noexcept {
  return !v || (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND);
}

// The elements of a parameter array, first to last.
std::vector<Value> ParamArray(SAFEARRAY** args) {
  if (!args || !*args) return {};
  VARTYPE vt = VT_VARIANT;
  SafeArrayGetVartype(*args, &vt);
  VARIANT wrapper;
  wrapper.vt = VT_ARRAY | vt;
  wrapper.parray = *args;
  Value list = ToValue(wrapper);
  return list.array().elements;
}

std::u16string_view Text(BSTR b) noexcept { return TextOf(b); }

// How many parameters a named argument of member may name: the most any
// member row with that dispatch id takes (a property write takes its value
// through DISPID_PROPERTYPUT, not by position). nullopt for an unknown id.
std::optional<std::size_t> NamedParameterLimit(DISPID member) noexcept {
  std::optional<std::size_t> limit;
  automation::ForEachMember(
      *automation::kClsOrbelinClass.default_interface, [&](const automation::MemberInfo& m) {
        if (m.dispid != member) return;
        const std::size_t count =
            m.kind == automation::MemberKind::kPropertyPut ? 0 : m.params.size();
        limit = std::max(limit.value_or(0), count);
      });
  return limit;
}

template <class Out, class In>
HRESULT Read(Out* out, In value) noexcept {
  if (!out) return E_POINTER;
  *out = static_cast<Out>(value);
  return S_OK;
}

class ClsOrbelinObject final : public ComObject<ClsOrbelinObject, _clsOrbelin, ISupportErrorInfo> {
 public:
  explicit ClsOrbelinObject(std::unique_ptr<AutomationObject> object) noexcept
      : object_(std::move(object)) {}

  void* QueryExtra(REFIID iid) noexcept {
    return iid == IID_IDispatch ? static_cast<_clsOrbelin*>(this) : nullptr;
  }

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
      HRESULT hr = LoadServerTypeLib(library.Put());
      if (FAILED(hr)) return hr;
      hr = library->GetTypeInfoOfGuid(IID__clsOrbelin, type_info_.Put());
      if (FAILED(hr)) return hr;
    }
    *out = ComPtr<ITypeInfo>(type_info_).Detach();
    return S_OK;
  }

  STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    if (count == 0) return S_OK;
    if (!names || !ids) return E_POINTER;
    HRESULT hr = S_OK;
    const auto member = GetMemberId(Name(names[0]));
    ids[0] = member ? *member : DISPID_UNKNOWN;
    if (!member) hr = DISP_E_UNKNOWNNAME;
    for (UINT k = 1; k < count; ++k) {
      const auto parameter = member ? GetParameterId(*member, Name(names[k])) : std::nullopt;
      ids[k] = parameter ? *parameter : DISPID_UNKNOWN;
      if (!parameter) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }

  // Late-bound calls. A failure travels as DISP_E_EXCEPTION with the
  // exception information filled: script engines show that number and
  // description, where a failure status returned directly would make them
  // print their own text. A wrong argument count goes the same way (450),
  // since wine's JScript turns DISP_E_BADPARAMCOUNT into a bare failure code
  // without a description. An unknown member keeps its standard code,
  // DISP_E_MEMBERNOTFOUND, which every client reports as 438, and named
  // arguments that name no parameter theirs (DISP_E_PARAMNOTFOUND,
  // DISP_E_BADPARAMCOUNT), checked before anything is converted.
  STDMETHODIMP Invoke(DISPID member, REFIID iid, LCID, WORD flags, DISPPARAMS* params,
                      VARIANT* result, EXCEPINFO* exception, UINT*) override {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    DISPPARAMS no_arguments = {};
    if (!params) params = &no_arguments;
    try {
      const auto limit = NamedParameterLimit(member);
      if (!limit) return DISP_E_MEMBERNOTFOUND;
      CallArguments args(*params, *limit);
      if (FAILED(args.status())) return args.status();
      Value answer;
      try {
        answer = object_->Invoke(member, flags, args.values());
      } catch (...) {
        // Op of AddSimpleWhereClause is written back even when the call fails.
        try {
          args.WriteBack();
        } catch (...) {
        }
        throw;
      }
      args.WriteBack();
      if (result) FromValue(answer, result);  // the caller passes it empty
      return S_OK;
    } catch (const Error& e) {
      if (e.number() == kErrNotSupported) return DISP_E_MEMBERNOTFOUND;
      ReportError(e.number(), e.description());
      if (exception) {
        *exception = EXCEPINFO{};
        exception->scode = ErrorStatus(e.number());
        exception->bstrSource = Bstr(ErrorSource()).Detach();
        exception->bstrDescription = Bstr(e.description()).Detach();
      }
      return DISP_E_EXCEPTION;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    } catch (...) {
      return E_UNEXPECTED;
    }
  }

  // ---- ISupportErrorInfo -------------------------------------------------------

  STDMETHODIMP InterfaceSupportsErrorInfo(REFIID iid) override {
    return iid == IID__clsOrbelin || iid == IID_IDispatch ? S_OK : S_FALSE;
  }

  // ---- _clsOrbelin, in slot order ------------------------------------------------

  STDMETHODIMP AddField(BSTR FieldName, BSTR TableName) override {
    return Guard([&] { builder().AddField(Text(FieldName), Text(TableName)); });
  }

  STDMETHODIMP AddSimpleWhereClause(BSTR FieldName, VARIANT Value, BSTR TableName,
                                    ::CLAUSE_OPERATOR* Op, ::WHERE_CLAUSE_LOGIC* Logic) override {
    return Guard([&] {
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
          Text(FieldName), value, Text(TableName), &op,
          Logic ? static_cast<orbelin::WHERE_CLAUSE_LOGIC>(*Logic) : orbelin::kDefaultLogic);
    });
  }

  STDMETHODIMP Reset() override {
    return Guard([&] { builder().Reset(); });
  }

  STDMETHODIMP get_StatementType(::STATEMENT_TYPE* out) override {
    return Read(out, builder().StatementType());
  }
  STDMETHODIMP put_StatementType(::STATEMENT_TYPE value) override {
    return Guard([&] { builder().StatementType(static_cast<orbelin::STATEMENT_TYPE>(value)); });
  }

  STDMETHODIMP AddOrderClause(BSTR FieldName, VARIANT* OrderDesc, BSTR TableName) override {
    return Guard([&] {
      const orbelin::Value desc =
          IsOmitted(OrderDesc) ? orbelin::Value(orbelin::kDefaultOrderDesc) : ToValue(*OrderDesc);
      builder().AddOrderClause(Text(FieldName), desc, Text(TableName));
    });
  }

  STDMETHODIMP get_SQL(BSTR* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guard([&] { *out = Bstr(builder().SQL()).Detach(); });
  }

  STDMETHODIMP AddComplexWhereClause(BSTR Clause, ::WHERE_CLAUSE_LOGIC* Logic) override {
    return Guard([&] {
      builder().AddComplexWhereClause(
          Text(Clause),
          Logic ? static_cast<orbelin::WHERE_CLAUSE_LOGIC>(*Logic) : orbelin::kDefaultLogic);
    });
  }

  STDMETHODIMP AddTable(BSTR TableName) override {
    return Guard([&] { builder().AddTable(Text(TableName)); });
  }

  STDMETHODIMP SetupJoin(BSTR Table1, BSTR Field1, BSTR Table2, BSTR Field2, ::CLAUSE_OPERATOR* Op,
                         ::JOIN_TYPE* JoinType) override {
    return Guard([&] {
      builder().SetupJoin(
          Text(Table1), Text(Field1), Text(Table2), Text(Field2),
          Op ? static_cast<orbelin::CLAUSE_OPERATOR>(*Op) : orbelin::kDefaultOp,
          JoinType ? static_cast<orbelin::JOIN_TYPE>(*JoinType) : orbelin::kOmittedJoinType);
    });
  }

  STDMETHODIMP ListAddFields(VARIANT FieldList, BSTR TableName) override {
    return Guard([&] { builder().ListAddFields(ToValue(FieldList), Text(TableName)); });
  }

  STDMETHODIMP ListAddValues(VARIANT ValueList) override {
    return Guard([&] { builder().ListAddValues(ToValue(ValueList)); });
  }

  STDMETHODIMP AddFields(SAFEARRAY** args) override {
    return Guard([&] { builder().AddFields(ParamArray(args)); });
  }

  STDMETHODIMP put_ComplexFromClause(BSTR value) override {
    return Guard([&] { builder().ComplexFromClause(Text(value)); });
  }
  STDMETHODIMP get_ComplexFromClause(BSTR* out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    return Guard([&] { *out = Bstr(builder().ComplexFromClause()).Detach(); });
  }

  STDMETHODIMP get_TableCount(LONG* out) override {
    if (!out) return E_POINTER;
    return Guard([&] { *out = builder().TableCount(); });
  }

  STDMETHODIMP AddValues(SAFEARRAY** args) override {
    return Guard([&] { builder().AddValues(ParamArray(args)); });
  }

  STDMETHODIMP AddValue(VARIANT Value) override {
    return Guard([&] { builder().AddValue(ToValue(Value)); });
  }

  STDMETHODIMP get_AutoQuote(VARIANT_BOOL* out) override {
    return Read(out, Bool(builder().AutoQuote()));
  }
  STDMETHODIMP put_AutoQuote(VARIANT_BOOL value) override {
    return Guard([&] { builder().AutoQuote(value != VARIANT_FALSE); });
  }
  STDMETHODIMP get_AutoLike(VARIANT_BOOL* out) override {
    return Read(out, Bool(builder().AutoLike()));
  }
  STDMETHODIMP put_AutoLike(VARIANT_BOOL value) override {
    return Guard([&] { builder().AutoLike(value != VARIANT_FALSE); });
  }

  STDMETHODIMP ClearFromClause() override {
    return Guard([&] { builder().ClearFromClause(); });
  }
  STDMETHODIMP ClearWhereClause() override {
    return Guard([&] { builder().ClearWhereClause(); });
  }
  STDMETHODIMP ClearOrderClause() override {
    return Guard([&] { builder().ClearOrderClause(); });
  }
  STDMETHODIMP ClearFields() override {
    return Guard([&] { builder().ClearFields(); });
  }
  STDMETHODIMP ClearValues() override {
    return Guard([&] { builder().ClearValues(); });
  }

  STDMETHODIMP get_JoinType(::JOIN_TYPE* out) override { return Read(out, builder().JoinType()); }
  STDMETHODIMP put_JoinType(::JOIN_TYPE value) override {
    return Guard([&] { builder().JoinType(static_cast<orbelin::JOIN_TYPE>(value)); });
  }
  STDMETHODIMP get_SQLType(::SQL_TYPE* out) override { return Read(out, builder().SQLType()); }
  STDMETHODIMP put_SQLType(::SQL_TYPE value) override {
    return Guard([&] { builder().SQLType(static_cast<orbelin::SQL_TYPE>(value)); });
  }
  STDMETHODIMP get_AutoBracket(VARIANT_BOOL* out) override {
    return Read(out, Bool(builder().AutoBracket()));
  }
  STDMETHODIMP put_AutoBracket(VARIANT_BOOL value) override {
    return Guard([&] { builder().AutoBracket(value != VARIANT_FALSE); });
  }

 private:
  static VARIANT_BOOL Bool(bool b) noexcept { return b ? VARIANT_TRUE : VARIANT_FALSE; }
  static std::u16string_view Name(LPOLESTR name) noexcept {
    return name ? std::u16string_view(reinterpret_cast<const char16_t*>(name))
                : std::u16string_view();
  }
  clsOrbelin& builder() noexcept { return object_->builder(); }

  std::unique_ptr<AutomationObject> object_;
  ComPtr<ITypeInfo> type_info_;
};

}  // namespace

HRESULT CreateClsOrbelin(REFIID iid, void** out) noexcept {
  if (!out) return E_POINTER;
  *out = nullptr;
  try {
    const ClassFactory* factory = ClassFactory::Find(u"Orbelin.clsOrbelin");
    if (!factory) return CLASS_E_CLASSNOTAVAILABLE;
    auto* object = new ClsOrbelinObject(factory->CreateInstance());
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
