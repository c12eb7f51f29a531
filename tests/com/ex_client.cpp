// The C++ client's checks of clsOrbelinEx: its type library as registered
// (GUIDs, entries, the interface derived from _clsOrbelin in the other
// library, slots and dispatch ids) and its object through _clsOrbelinEx,
// _clsOrbelin and IDispatch.
#include <windows.h>

#include <oleauto.h>

#include <algorithm>
#include <string>
#include <vector>

#include "OrbelinEx.h"
#include "client_checks.hpp"

namespace orbelin::test {
namespace {

const char kLibraryGuid[] = "{C23C0585-0FEA-48C0-9921-360614215173}";
const char kBaseLibraryGuid[] = "{B8A6FA11-1DEA-4A78-B619-49165C4DA5B1}";
const char kInterfaceGuid[] = "{62E9303B-C9D5-40C0-B268-5FE47F54B063}";
const char kClassGuid[] = "{100305E5-0075-4122-AE6B-A5B03D600C63}";
const char kProgId[] = "OrbelinEx.clsOrbelinEx";

// The interface's own rows; slots go on after _clsOrbelin's 33.
const MemberCase kOwnMembers[] = {
    {34, "Engine", kGet, 0x68040000, "[out, retval] ENGINE_TYPE*"},
    {35, "Engine", kPut, 0x68040000, "[in] ENGINE_TYPE"},
    {36, "EscapeWildcards", kGet, 0x68040001, "[out, retval] VARIANT_BOOL*"},
    {37, "EscapeWildcards", kPut, 0x68040001, "[in] VARIANT_BOOL"},
    {38, "NullComparisons", kGet, 0x68040002, "[out, retval] VARIANT_BOOL*"},
    {39, "NullComparisons", kPut, 0x68040002, "[in] VARIANT_BOOL"},
    {40, "ParameterStyle", kGet, 0x68040003, "[out, retval] PARAMETER_STYLE*"},
    {41, "ParameterStyle", kPut, 0x68040003, "[in] PARAMETER_STYLE"},
    {42, "ParameterizedSQL", kGet, 0x68040004, "[out, retval] BSTR*"},
    {43, "Parameters", kGet, 0x68040005, "[out, retval] VARIANT*"},
    {44, "TableNames", kGet, 0x68040006, "[out, retval] VARIANT*"},
    {45, "Strict", kGet, 0x68040007, "[out, retval] VARIANT_BOOL*"},
    {46, "Strict", kPut, 0x68040007, "[in] VARIANT_BOOL"},
};

const EnumCase kEnums[] = {
    {"ENGINE_TYPE", "{BF1294AE-2A0B-4119-ADB6-BC42E089768F}",
     "ENGINE_GENERIC=0 ENGINE_ACCESS_DAO=1 ENGINE_ACCESS_ADO=2 ENGINE_SQLSERVER=3 "
     "ENGINE_POSTGRESQL=4 ENGINE_MYSQL=5 ENGINE_SQLITE=6"},
    {"PARAMETER_STYLE", "{F4394970-1AA5-40ED-88BA-FE2ADE27EE4F}",
     "PARAMETER_QUESTION=0 PARAMETER_NUMBERED=1 PARAMETER_NAMED=2 PARAMETER_NATIVE=3"},
};

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string LibraryGuidOf(ITypeInfo* info) {
  ComPtr<ITypeLib> library;
  UINT index = 0;
  if (FAILED(info->GetContainingTypeLib(library.Put(), &index))) return "<none>";
  TLIBATTR* attr = nullptr;
  library->GetLibAttr(&attr);
  const std::string guid = GuidText(attr->guid);
  library->ReleaseTLibAttr(attr);
  return guid;
}

// The dual interface: its flags, its interface table of 13 own functions
// after the 7 + 33 slots of _clsOrbelin, which it is derived from in the
// Orbelin library, and the ids of inherited and own members by name.
void CheckExInterface(ITypeInfo* dispatch) {
  TYPEATTR* attr = nullptr;
  dispatch->GetTypeAttr(&attr);
  CHECK(attr->typekind == TKIND_DISPATCH);
  const WORD wanted =
      TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE;
  Check((attr->wTypeFlags & wanted) == wanted, "dispatch flags " + Hex(attr->wTypeFlags), __LINE__);
  dispatch->ReleaseTypeAttr(attr);

  // GetIDsOfNames of the type information reaches the base's members too.
  struct Named {
    const wchar_t* name;
    MEMBERID id;
  };
  for (const Named& n : {Named{L"AddField", 0x6003000A}, Named{L"SQL", 0x68030008},
                         Named{L"AutoBracket", 0x68030000}, Named{L"Engine", 0x68040000},
                         Named{L"Parameters", 0x68040005}, Named{L"Strict", 0x68040007}}) {
    MEMBERID id = MEMBERID_NIL;
    LPOLESTR name = const_cast<LPOLESTR>(n.name);
    CHECK_HR(dispatch->GetIDsOfNames(&name, 1, &id), S_OK);
    Check(id == n.id, Narrow(std::wstring_view(n.name)) + " id " + Hex(id), __LINE__);
  }

  HREFTYPE ref = 0;
  ComPtr<ITypeInfo> table;
  CHECK_HR(dispatch->GetRefTypeOfImplType(-1, &ref), S_OK);
  CHECK_HR(dispatch->GetRefTypeInfo(ref, table.Put()), S_OK);
  if (!table) return;
  table->GetTypeAttr(&attr);
  CHECK(attr->typekind == TKIND_INTERFACE);
  Check(attr->cFuncs == 13, "functions: " + std::to_string(attr->cFuncs), __LINE__);
  Check(attr->cbSizeVft == (7 + 33 + 13) * sizeof(void*),
        "vtable size " + std::to_string(attr->cbSizeVft), __LINE__);
  const WORD table_flags =
      TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION;
  Check((attr->wTypeFlags & table_flags) == table_flags, "interface flags " + Hex(attr->wTypeFlags),
        __LINE__);
  const int funcs = attr->cFuncs;
  table->ReleaseTypeAttr(attr);
  for (int i = 0; i < funcs && i < 13; ++i) CheckFunction(table.get(), i, kOwnMembers[i]);

  // Derived from _clsOrbelin, found in the Orbelin library it refers to.
  ComPtr<ITypeInfo> base;
  if (SUCCEEDED(table->GetRefTypeOfImplType(0, &ref)) &&
      SUCCEEDED(table->GetRefTypeInfo(ref, base.Put()))) {
    CHECK_TEXT(NameOf(base.get()), "_clsOrbelin");
    CHECK_TEXT(LibraryGuidOf(base.get()), kBaseLibraryGuid);
    base->GetTypeAttr(&attr);
    CHECK_TEXT(GuidText(attr->guid), "{ED65091D-16D4-4551-9184-892AA938C829}");
    Check(attr->cFuncs == 33, "base functions: " + std::to_string(attr->cFuncs), __LINE__);
    base->ReleaseTypeAttr(attr);
  } else {
    Check(false, "no base interface", __LINE__);
  }
}

void CheckExClass(ITypeInfo* info) {
  TYPEATTR* attr = nullptr;
  info->GetTypeAttr(&attr);
  CHECK(attr->typekind == TKIND_COCLASS);
  CHECK(attr->wTypeFlags & TYPEFLAG_FCANCREATE);
  info->ReleaseTypeAttr(attr);
  HREFTYPE ref = 0;
  INT impl_flags = 0;
  ComPtr<ITypeInfo> impl;
  CHECK_HR(info->GetRefTypeOfImplType(0, &ref), S_OK);
  info->GetImplTypeFlags(0, &impl_flags);
  CHECK(impl_flags & IMPLTYPEFLAG_FDEFAULT);
  if (SUCCEEDED(info->GetRefTypeInfo(ref, impl.Put())))
    CHECK_TEXT(NameOf(impl.get()), "_clsOrbelinEx");
  CHECK_HR(info->GetRefTypeOfImplType(1, &ref), TYPE_E_ELEMENTNOTFOUND);
}

}  // namespace

void ExTypeLibraryMode() {
  // Registration as DllRegisterServer wrote it.
  const std::wstring clsid_key = L"CLSID\\{100305E5-0075-4122-AE6B-A5B03D600C63}";
  CHECK_TEXT(RegistryText(L"OrbelinEx.clsOrbelinEx\\CLSID", nullptr), kClassGuid);
  CHECK_TEXT(RegistryText((clsid_key + L"\\InprocServer32").c_str(), L"ThreadingModel"),
             "Apartment");
  CHECK_TEXT(RegistryText((clsid_key + L"\\ProgID").c_str(), nullptr), kProgId);
  CHECK_TEXT(RegistryText((clsid_key + L"\\TypeLib").c_str(), nullptr), kLibraryGuid);
  CHECK_TEXT(RegistryText((clsid_key + L"\\VERSION").c_str(), nullptr), "1.1");
  CHECK(
      EndsWith(RegistryText((clsid_key + L"\\InprocServer32").c_str(), nullptr), "\\Orbelin.dll"));
  const wchar_t* interface_key = L"Interface\\{62E9303B-C9D5-40C0-B268-5FE47F54B063}";
  CHECK_TEXT(RegistryText((std::wstring(interface_key) + L"\\ProxyStubClsid32").c_str(), nullptr),
             "{00020424-0000-0000-C000-000000000046}");
  CHECK_TEXT(RegistryText((std::wstring(interface_key) + L"\\TypeLib").c_str(), nullptr),
             kLibraryGuid);
  // The library is registered from the DLL's second type-library resource.
  const std::wstring path_key = std::wstring(L"TypeLib\\{C23C0585-0FEA-48C0-9921-360614215173}") +
                                L"\\1.1\\409\\" + (kSysKind == SYS_WIN64 ? L"win64" : L"win32");
  const std::string path = RegistryText(path_key.c_str(), nullptr);
  Check(EndsWith(path, "\\Orbelin.dll\\2"), "registered path " + path, __LINE__);

  ComPtr<ITypeLib> library;
  // A client built against 1.0 asks for 1.0 and is given 1.1, which keeps
  // every entry and number of 1.0.
  CHECK_HR(LoadRegTypeLib(LIBID_OrbelinEx, 1, 0, 1033, library.Put()), S_OK);
  if (!library) return;
  CheckLibraryAttributes(library.get(), kLibraryGuid, 1, 1, "OrbelinEx");
  ComPtr<ITypeLib> exact;
  CHECK_HR(LoadRegTypeLib(LIBID_OrbelinEx, 1, 1, 1033, exact.Put()), S_OK);

  // Its own entries only: the base interface and the five enumerations stay
  // in the Orbelin library.
  std::vector<std::string> names;
  for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
    ComPtr<ITypeInfo> info;
    library->GetTypeInfo(i, info.Put());
    names.push_back(NameOf(info.get()));
    TYPEATTR* attr = nullptr;
    info->GetTypeAttr(&attr);
    const std::string guid = GuidText(attr->guid);
    info->ReleaseTypeAttr(attr);
    if (names.back() == "_clsOrbelinEx") {
      CHECK_TEXT(guid, kInterfaceGuid);
      CheckExInterface(info.get());
    } else if (names.back() == "clsOrbelinEx") {
      CHECK_TEXT(guid, kClassGuid);
      CheckExClass(info.get());
    } else {
      CheckOtherEntry(info.get(), names.back(), kEnums);
    }
  }
  CHECK_TEXT(SortedNames(names), "ENGINE_TYPE PARAMETER_STYLE _clsOrbelinEx clsOrbelinEx");
}

void ExObjectMode() {
  ComPtr<IDispatch> object;
  CHECK_HR(CoCreateInstance(CLSID_clsOrbelinEx, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                            reinterpret_cast<void**>(object.Put())),
           S_OK);
  if (!object) return;
  ComPtr<ITypeInfo> info;
  CHECK_HR(object->GetTypeInfo(0, 1033, info.Put()), S_OK);
  if (info) CHECK_TEXT(NameOf(info.get()), "_clsOrbelinEx");

  // One object behind _clsOrbelinEx, _clsOrbelin and IDispatch.
  auto ex = object.As<_clsOrbelinEx>(IID__clsOrbelinEx);
  auto base = object.As<_clsOrbelin>(IID__clsOrbelin);
  CHECK(ex && base);
  if (!ex || !base) return;
  auto errors = object.As<ISupportErrorInfo>(IID_ISupportErrorInfo);
  CHECK(errors && errors->InterfaceSupportsErrorInfo(IID__clsOrbelinEx) == S_OK);
  CHECK(errors && errors->InterfaceSupportsErrorInfo(IID__clsOrbelin) == S_OK);

  Bstr table(u"Notes"), field(u"Note"), other(u"Other");
  CHECK_HR(base->AddTable(table.get()), S_OK);
  CHECK_HR(ex->put_EscapeWildcards(VARIANT_TRUE), S_OK);
  CHECK_HR(ex->put_ParameterStyle(::PARAMETER_NUMBERED), S_OK);
  VARIANT value;
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(L"50%");
  ::CLAUSE_OPERATOR op = ::CLAUSE_STARTWITH;
  CHECK_HR(ex->AddSimpleWhereClause(field.get(), value, nullptr, &op, nullptr), S_OK);
  VariantClear(&value);
  Bstr sql;
  CHECK_HR(base->get_SQL(sql.Put()), S_OK);
  CHECK_TEXT(Narrow(sql.get()), "SELECT * FROM Notes WHERE (Note LIKE '50!%%' ESCAPE '!')");
  CHECK_HR(ex->get_ParameterizedSQL(sql.Put()), S_OK);
  CHECK_TEXT(Narrow(sql.get()), "SELECT * FROM Notes WHERE (Note LIKE $1 ESCAPE '!')");

  // Parameters: a one-dimensional array of VARIANTs from 0.
  Variant parameters;
  CHECK_HR(ex->get_Parameters(parameters.get()), S_OK);
  CHECK(parameters->vt == (VT_ARRAY | VT_VARIANT));
  if (parameters->vt == (VT_ARRAY | VT_VARIANT)) {
    LONG lower = -1, upper = -1;
    CHECK(SafeArrayGetDim(parameters->parray) == 1);
    SafeArrayGetLBound(parameters->parray, 1, &lower);
    SafeArrayGetUBound(parameters->parray, 1, &upper);
    CHECK(lower == 0 && upper == 0);
    Variant first;
    LONG index = 0;
    CHECK_HR(SafeArrayGetElement(parameters->parray, &index, first.get()), S_OK);
    CHECK(first->vt == VT_BSTR && Narrow(first->bstrVal) == "50!%%");
  }
  CHECK_HR(base->AddTable(other.get()), S_OK);
  Variant names;
  CHECK_HR(ex->get_TableNames(names.get()), S_OK);
  CHECK(names->vt == (VT_ARRAY | VT_VARIANT));

  // A statement with parts keeps its engine.
  CHECK_HR(ex->put_Engine(::ENGINE_ACCESS_DAO), ControlError(25130));
  CHECK_HR(base->Reset(), S_OK);
  // Engine and SQLType stay in step through either interface.
  ::ENGINE_TYPE engine = ::ENGINE_GENERIC;
  CHECK_HR(ex->put_Engine(::ENGINE_ACCESS_DAO), S_OK);
  ::SQL_TYPE dialect = ::SQL_TYPE_ANSI;
  CHECK_HR(base->get_SQLType(&dialect), S_OK);
  CHECK(dialect == ::SQL_TYPE_ACCESS);
  CHECK_HR(base->put_SQLType(::SQL_TYPE_ANSI), S_OK);
  CHECK_HR(ex->get_Engine(&engine), S_OK);
  CHECK(engine == ::ENGINE_GENERIC);
  CHECK_HR(base->AddTable(table.get()), S_OK);

  // A failure early-bound: the control error with the class as its source.
  CHECK_HR(ex->put_Strict(VARIANT_TRUE), S_OK);
  CHECK_HR(base->put_StatementType(::TYPE_DELETE), S_OK);
  CHECK_HR(base->ClearWhereClause(), S_OK);
  CHECK_HR(base->get_SQL(sql.Put()), ControlError(25050));
  const ErrorInfoSeen seen = TakeErrorInfo();
  CHECK(seen.present);
  CHECK_TEXT(seen.description, "UPDATE or DELETE without a condition");
  CHECK_TEXT(seen.source, kProgId);

  // clsOrbelin's objects have no _clsOrbelinEx.
  ComPtr<IUnknown> plain;
  CHECK_HR(CoCreateInstance(CLSID_clsOrbelin, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                            reinterpret_cast<void**>(plain.Put())),
           S_OK);
  if (plain) CHECK(!plain.As<_clsOrbelinEx>(IID__clsOrbelinEx));
}

}  // namespace orbelin::test
