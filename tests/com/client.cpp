// A C++ automation client of Orbelin.dll, cross-built and run under wine:
//   orbelin_com_client typelib|early|late|unload|unregistered|peruser|peruser-installed
//   orbelin_com_client extypelib|exobject      clsOrbelinEx (ex_client.cpp)
//   orbelin_com_client manifest MANIFEST DLL
// Each mode checks one side of the server and exits 1 on any failed check.
#include <initguid.h>

#include <windows.h>

#include <cguid.h>
#include <oleauto.h>
#include <olectl.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "OrbelinEx.h"  // and Orbelin.h, which it includes
#include "automation/com/com_base.hpp"
#include "client_checks.hpp"
#include "test_objects.hpp"

namespace {

using namespace orbelin::test;

// The interface table clients compile against: slot, name, kind, dispatch id, parameters.
const MemberCase kMembers[] = {
    {1, "AddField", kFunc, 0x6003000A, "[in] BSTR FieldName; [in, optional] BSTR TableName"},
    {2, "AddSimpleWhereClause", kFunc, 0x6003000B,
     "[in] BSTR FieldName; [in] VARIANT Value; [in, optional] BSTR TableName; "
     "[in, out, optional, default long 0] CLAUSE_OPERATOR* Op; "
     "[in, out, optional, default long 0] WHERE_CLAUSE_LOGIC* Logic"},
    {3, "Reset", kFunc, 0x6003000C, ""},
    {4, "StatementType", kGet, 0x68030009, "[out, retval] STATEMENT_TYPE*"},
    {5, "StatementType", kPut, 0x68030009, "[in] STATEMENT_TYPE"},
    {6, "AddOrderClause", kFunc, 0x6003000E,
     "[in] BSTR FieldName; [in, out, optional, default long 0] VARIANT* OrderDesc; "
     "[in, optional] BSTR TableName"},
    {7, "SQL", kGet, 0x68030008, "[out, retval] BSTR*"},
    {8, "AddComplexWhereClause", kFunc, 0x60030010,
     "[in] BSTR Clause; [in, out, optional, default long 0] WHERE_CLAUSE_LOGIC* Logic"},
    {9, "AddTable", kFunc, 0x60030011, "[in] BSTR TableName"},
    {10, "SetupJoin", kFunc, 0x60030012,
     "[in] BSTR Table1; [in] BSTR Field1; [in] BSTR Table2; [in] BSTR Field2; "
     "[in, out, optional, default long 0] CLAUSE_OPERATOR* Op; [in, out, optional] JOIN_TYPE* "
     "JoinType"},
    {11, "ListAddFields", kFunc, 0x60030014,
     "[in] VARIANT FieldList; [in, optional] BSTR TableName"},
    {12, "ListAddValues", kFunc, 0x60030015, "[in] VARIANT ValueList"},
    {13, "AddFields", kFunc, 0x60030016, "[in] SAFEARRAY(VARIANT)* args", true},
    {14, "ComplexFromClause", kPut, 0x68030007, "[in] BSTR"},
    {15, "ComplexFromClause", kGet, 0x68030007, "[out, retval] BSTR*"},
    {16, "TableCount", kGet, 0x68030006, "[out, retval] long*"},
    {17, "AddValues", kFunc, 0x60030019, "[in] SAFEARRAY(VARIANT)* args", true},
    {18, "AddValue", kFunc, 0x6003001A, "[in] VARIANT Value"},
    {19, "AutoQuote", kGet, 0x68030005, "[out, retval] VARIANT_BOOL*"},
    {20, "AutoQuote", kPut, 0x68030005, "[in] VARIANT_BOOL"},
    {21, "AutoLike", kGet, 0x68030004, "[out, retval] VARIANT_BOOL*"},
    {22, "AutoLike", kPut, 0x68030004, "[in] VARIANT_BOOL"},
    {23, "ClearFromClause", kFunc, 0x6003001D, ""},
    {24, "ClearWhereClause", kFunc, 0x6003001E, ""},
    {25, "ClearOrderClause", kFunc, 0x6003001F, ""},
    {26, "ClearFields", kFunc, 0x60030020, ""},
    {27, "ClearValues", kFunc, 0x60030021, ""},
    {28, "JoinType", kGet, 0x68030002, "[out, retval] JOIN_TYPE*"},
    {29, "JoinType", kPut, 0x68030002, "[in] JOIN_TYPE"},
    {30, "SQLType", kGet, 0x68030001, "[out, retval] SQL_TYPE*"},
    {31, "SQLType", kPut, 0x68030001, "[in] SQL_TYPE"},
    {32, "AutoBracket", kGet, 0x68030000, "[out, retval] VARIANT_BOOL*"},
    {33, "AutoBracket", kPut, 0x68030000, "[in] VARIANT_BOOL"},
};

const EnumCase kEnums[] = {
    {"JOIN_TYPE", "{D9088FDE-87CC-4AC6-A76D-3E774FD6DCF9}",
     "INNER_JOIN=1 LEFT_JOIN=2 RIGHT_JOIN=3 FULL_JOIN=4"},
    {"CLAUSE_OPERATOR", "{D7C97DCD-CD61-4325-9536-F61CA27AAABD}",
     "CLAUSE_EQUALS=0 CLAUSE_LIKE=1 CLAUSE_GREATERTHAN=2 CLAUSE_LESSTHAN=3 "
     "CLAUSE_GREATERTHANOREQUAL=4 CLAUSE_LESSTHANOREQUAL=5 CLAUSE_DOESNOTEQUAL=6 "
     "CLAUSE_STARTWITH=7 CLAUSE_ENDWITH=8"},
    {"WHERE_CLAUSE_LOGIC", "{30F09587-47C2-4B7A-9887-ACF63182EA55}", "LOGIC_AND=0 LOGIC_OR=1"},
    {"STATEMENT_TYPE", "{079B9E2A-6498-499B-8E64-44CEB03405B6}",
     "TYPE_SELECT=0 TYPE_INSERT=1 TYPE_UPDATE=2 TYPE_DELETE=3 TYPE_OTHER=4"},
    {"SQL_TYPE", "{A8D5E9C5-B4A7-45EF-A650-CDA48AB383C3}", "SQL_TYPE_ACCESS=0 SQL_TYPE_ANSI=1"},
};

const char kLibraryGuid[] = "{B8A6FA11-1DEA-4A78-B619-49165C4DA5B1}";
constexpr char kProgId[] = "Orbelin.clsOrbelin";
const char kInterfaceGuid[] = "{ED65091D-16D4-4551-9184-892AA938C829}";
const char kClassGuid[] = "{576910F5-1597-4598-8DCC-5B8987914E53}";

void CheckInterface(ITypeInfo* dispatch) {
  TYPEATTR* attr = nullptr;
  dispatch->GetTypeAttr(&attr);
  CHECK(attr->typekind == TKIND_DISPATCH);
  const WORD wanted =
      TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FDISPATCHABLE;
  Check((attr->wTypeFlags & wanted) == wanted, "dispatch flags " + Hex(attr->wTypeFlags), __LINE__);
  dispatch->ReleaseTypeAttr(attr);

  // The interface table behind the dual interface.
  HREFTYPE ref = 0;
  ComPtr<ITypeInfo> table;
  CHECK_HR(dispatch->GetRefTypeOfImplType(-1, &ref), S_OK);
  CHECK_HR(dispatch->GetRefTypeInfo(ref, table.Put()), S_OK);
  if (!table) return;
  table->GetTypeAttr(&attr);
  CHECK(attr->typekind == TKIND_INTERFACE);
  Check(attr->cFuncs == 33, "functions: " + std::to_string(attr->cFuncs), __LINE__);
  Check(attr->cbSizeVft == (7 + 33) * sizeof(void*),
        "vtable size " + std::to_string(attr->cbSizeVft), __LINE__);
  const WORD table_flags =
      TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION;
  Check((attr->wTypeFlags & table_flags) == table_flags, "interface flags " + Hex(attr->wTypeFlags),
        __LINE__);
  const int funcs = attr->cFuncs;
  table->ReleaseTypeAttr(attr);

  // Derived from IDispatch.
  ComPtr<ITypeInfo> base;
  if (SUCCEEDED(table->GetRefTypeOfImplType(0, &ref)) &&
      SUCCEEDED(table->GetRefTypeInfo(ref, base.Put()))) {
    CHECK_TEXT(NameOf(base.get()), "IDispatch");
  } else {
    Check(false, "no base interface", __LINE__);
  }

  for (int i = 0; i < funcs && i < 33; ++i) CheckFunction(table.get(), i, kMembers[i]);
}

std::wstring ServerPath() {
  HKEY key;
  std::wstring path;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT,
                    L"CLSID\\{576910F5-1597-4598-8DCC-5B8987914E53}\\InprocServer32", 0, KEY_READ,
                    &key) == ERROR_SUCCESS) {
    wchar_t buffer[MAX_PATH] = {};
    DWORD size = sizeof buffer;
    RegQueryValueExW(key, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    path = buffer;
    RegCloseKey(key);
  }
  return path;
}

void CheckVersionResource(const std::wstring& path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
  std::vector<BYTE> data(size);
  if (!size || !GetFileVersionInfoW(path.c_str(), 0, size, data.data())) {
    Check(false, "no version resource in " + Narrow(path), __LINE__);
    return;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length);
  CHECK(fixed && fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0x00000001);
  CHECK(fixed && fixed->dwProductVersionMS == 0x00010000 &&
        fixed->dwProductVersionLS == 0x00000001);
  auto string = [&](const wchar_t* name) -> std::string {
    std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t* value = nullptr;
    if (!VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) {
      return "<missing>";
    }
    return Narrow(std::wstring_view(value));
  };
  CHECK_TEXT(string(L"FileVersion"), "1.0.0.1");
  CHECK_TEXT(string(L"ProductVersion"), "1.0.0.1");
  CHECK_TEXT(string(L"ProductName"), "Orbelin");
  CHECK_TEXT(string(L"InternalName"), "Orbelin");
  CHECK_TEXT(string(L"OriginalFilename"), "Orbelin.dll");
  CHECK_TEXT(string(L"OLESelfRegister"), "");
}

void TypeLibraryMode() {
  // Registration as DllRegisterServer wrote it.
  const std::wstring clsid_key = L"CLSID\\{576910F5-1597-4598-8DCC-5B8987914E53}";
  CHECK_TEXT(RegistryText(L"Orbelin.clsOrbelin\\CLSID", nullptr), kClassGuid);
  CHECK_TEXT(RegistryText((clsid_key + L"\\InprocServer32").c_str(), L"ThreadingModel"),
             "Apartment");
  CHECK_TEXT(RegistryText((clsid_key + L"\\ProgID").c_str(), nullptr), "Orbelin.clsOrbelin");
  CHECK_TEXT(RegistryText((clsid_key + L"\\TypeLib").c_str(), nullptr), kLibraryGuid);
  // RegisterTypeLib registers the dual interface for the automation marshaler.
  const wchar_t* interface_key = L"Interface\\{ED65091D-16D4-4551-9184-892AA938C829}";
  CHECK_TEXT(RegistryText((std::wstring(interface_key) + L"\\ProxyStubClsid32").c_str(), nullptr),
             "{00020424-0000-0000-C000-000000000046}");
  CHECK_TEXT(RegistryText((std::wstring(interface_key) + L"\\TypeLib").c_str(), nullptr),
             kLibraryGuid);
  const std::wstring path = ServerPath();
  CHECK(path.size() > 12 && _wcsicmp(path.c_str() + path.size() - 12, L"\\Orbelin.dll") == 0);
  CheckVersionResource(path);

  ComPtr<ITypeLib> library;
  CHECK_HR(LoadRegTypeLib(LIBID_Orbelin, 1, 1, 1033, library.Put()), S_OK);
  if (!library) return;
  CheckLibraryAttributes(library.get(), kLibraryGuid, 1, 1, "Orbelin");

  // The entries: the interface, the class and the five enumerations, each
  // with its own GUID; the library's GUID makes the eighth.
  const UINT count = library->GetTypeInfoCount();
  Check(count == 7, "type infos: " + std::to_string(count), __LINE__);
  std::vector<std::string> names;
  for (UINT i = 0; i < count; ++i) {
    ComPtr<ITypeInfo> info;
    library->GetTypeInfo(i, info.Put());
    names.push_back(NameOf(info.get()));
    TYPEATTR* attr = nullptr;
    info->GetTypeAttr(&attr);
    const std::string guid = GuidText(attr->guid);
    const TYPEKIND kind = attr->typekind;
    const WORD flags = attr->wTypeFlags;
    info->ReleaseTypeAttr(attr);
    if (names.back() == "_clsOrbelin") {
      CHECK_TEXT(guid, kInterfaceGuid);
      CheckInterface(info.get());
    } else if (names.back() == "clsOrbelin") {
      CHECK_TEXT(guid, kClassGuid);
      CHECK(kind == TKIND_COCLASS);
      CHECK(flags & TYPEFLAG_FCANCREATE);
      HREFTYPE ref = 0;
      INT impl_flags = 0;
      ComPtr<ITypeInfo> impl;
      CHECK_HR(info->GetRefTypeOfImplType(0, &ref), S_OK);
      info->GetImplTypeFlags(0, &impl_flags);
      CHECK(impl_flags & IMPLTYPEFLAG_FDEFAULT);
      CHECK(!(impl_flags & IMPLTYPEFLAG_FSOURCE));
      if (SUCCEEDED(info->GetRefTypeInfo(ref, impl.Put())))
        CHECK_TEXT(NameOf(impl.get()), "_clsOrbelin");
      CHECK_HR(info->GetRefTypeOfImplType(1, &ref), TYPE_E_ELEMENTNOTFOUND);
    } else {
      CheckOtherEntry(info.get(), names.back(), kEnums);
    }
  }
  CHECK_TEXT(SortedNames(names),
             "CLAUSE_OPERATOR JOIN_TYPE SQL_TYPE STATEMENT_TYPE WHERE_CLAUSE_LOGIC _clsOrbelin "
             "clsOrbelin");

  // The server hands out the same type information through IDispatch.
  ComPtr<IDispatch> object;
  CHECK_HR(CoCreateInstance(CLSID_clsOrbelin, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                            reinterpret_cast<void**>(object.Put())),
           S_OK);
  if (!object) return;
  UINT infos = 0;
  object->GetTypeInfoCount(&infos);
  CHECK(infos == 1);
  ComPtr<ITypeInfo> info;
  CHECK_HR(object->GetTypeInfo(0, 1033, info.Put()), S_OK);
  if (info) CHECK_TEXT(NameOf(info.get()), "_clsOrbelin");
}

// ---- Early-bound calls -----------------------------------------------------------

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
  if (FAILED(hr)) return "<error " + Hex(hr) + ">";
  return Narrow(sql.get());
}

// A SAFEARRAY of VARIANTs for a parameter array or list argument.
struct VariantArray {
  SAFEARRAY* array;
  explicit VariantArray(std::initializer_list<std::function<void(VARIANT*)>> items,
                        LONG lower = 0) {
    SAFEARRAYBOUND b = {static_cast<ULONG>(items.size()), lower};
    array = SafeArrayCreate(VT_VARIANT, 1, &b);
    VARIANT* data = nullptr;
    SafeArrayAccessData(array, reinterpret_cast<void**>(&data));
    std::size_t i = 0;
    for (const auto& fill : items) fill(&data[i++]);
    SafeArrayUnaccessData(array);
  }
  ~VariantArray() { SafeArrayDestroy(array); }
  VARIANT AsVariant() const {
    VARIANT v;
    v.vt = VT_ARRAY | VT_VARIANT;
    v.parray = array;
    return v;  // borrowed: not to be cleared
  }
};

auto Text(const wchar_t* s) {
  return [s](VARIANT* v) {
    v->vt = VT_BSTR;
    v->bstrVal = SysAllocString(s);
  };
}
auto Long(LONG n) {
  return [n](VARIANT* v) {
    v->vt = VT_I4;
    v->lVal = n;
  };
}

VARIANT Make(VARTYPE vt, std::function<void(VARIANT&)> fill) {
  VARIANT v;
  VariantInit(&v);
  fill(v);
  v.vt = vt;
  return v;
}

void EarlyBoundMode() {
  {
    ComPtr<_clsOrbelin> b = NewBuilder();
    if (!b) return;
    Bstr first(u"First Name"), age(u"Age"), customers(u"Customers"), last(u"Last Name");
    CHECK_HR(b->AddField(first.get(), nullptr), S_OK);
    CHECK_HR(b->AddField(age.get(), nullptr), S_OK);
    CHECK_HR(b->AddTable(customers.get()), S_OK);
    Variant obrien;
    obrien->vt = VT_BSTR;
    obrien->bstrVal = SysAllocString(L"O'Brien");
    CHECK_HR(b->AddSimpleWhereClause(last.get(), *obrien.get(), nullptr, nullptr, nullptr), S_OK);
    VARIANT desc = Make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; });
    CHECK_HR(b->AddOrderClause(age.get(), &desc, nullptr), S_OK);
    CHECK_TEXT(Sql(b.get()),
               "SELECT [First Name], Age FROM Customers WHERE ([Last Name] = 'O''Brien') ORDER BY "
               "Age DESC");
  }
  {
    // Settings through the interface table.
    ComPtr<_clsOrbelin> b = NewBuilder();
    VARIANT_BOOL on = 0;
    ::STATEMENT_TYPE type;
    ::SQL_TYPE dialect;
    ::JOIN_TYPE join;
    CHECK(b->get_AutoBracket(&on) == S_OK && on == VARIANT_TRUE);
    CHECK(b->get_AutoLike(&on) == S_OK && on == VARIANT_TRUE);
    CHECK(b->get_AutoQuote(&on) == S_OK && on == VARIANT_TRUE);
    CHECK(b->get_StatementType(&type) == S_OK && type == TYPE_SELECT);
    CHECK(b->get_SQLType(&dialect) == S_OK && dialect == SQL_TYPE_ANSI);
    CHECK(b->get_JoinType(&join) == S_OK && join == INNER_JOIN);
    CHECK_HR(b->put_AutoBracket(VARIANT_FALSE), S_OK);
    CHECK_HR(b->put_AutoQuote(VARIANT_FALSE), S_OK);
    CHECK_HR(b->put_AutoLike(VARIANT_FALSE), S_OK);
    CHECK_HR(b->put_SQLType(SQL_TYPE_ACCESS), S_OK);
    CHECK_HR(b->put_JoinType(LEFT_JOIN), S_OK);
    CHECK(b->get_AutoBracket(&on) == S_OK && on == VARIANT_FALSE);
    CHECK(b->get_JoinType(&join) == S_OK && join == LEFT_JOIN);
    CHECK(b->get_SQLType(&dialect) == S_OK && dialect == SQL_TYPE_ACCESS);
    Bstr from(u"  FROM A JOIN B ON A.x = B.x "), clause;
    CHECK_HR(b->put_ComplexFromClause(from.get()), S_OK);
    CHECK_HR(b->get_ComplexFromClause(clause.Put()), S_OK);
    CHECK_TEXT(Narrow(clause.get()), "A JOIN B ON A.x = B.x");
    LONG tables = 0;
    CHECK(b->get_TableCount(&tables) == S_OK && tables == 2);
    Bstr field(u"Order Date");
    CHECK_HR(b->AddField(field.get(), nullptr), S_OK);
    CHECK_TEXT(Sql(b.get()), "SELECT Order Date FROM A JOIN B ON A.x = B.x");
    CHECK_HR(b->put_StatementType(TYPE_DELETE), S_OK);
    CHECK(b->get_StatementType(&type) == S_OK && type == TYPE_DELETE);
    CHECK_HR(b->Reset(), S_OK);
    CHECK(b->get_StatementType(&type) == S_OK && type == TYPE_SELECT);
  }
  {
    // Op read and written back through its pointer; omitted pointers take
    // their defaults.
    ComPtr<_clsOrbelin> b = NewBuilder();
    Bstr t(u"T"), qty(u"Qty"), name(u"Name");
    b->AddTable(t.get());
    ::CLAUSE_OPERATOR op = CLAUSE_LIKE;
    ::WHERE_CLAUSE_LOGIC logic = LOGIC_OR;
    VARIANT five = Make(VT_I4, [](VARIANT& v) { v.lVal = 5; });
    CHECK_HR(b->AddSimpleWhereClause(qty.get(), five, nullptr, &op, nullptr), S_OK);
    CHECK(op == CLAUSE_EQUALS);
    Variant sm;
    sm->vt = VT_BSTR;
    sm->bstrVal = SysAllocString(L"Sm");
    op = CLAUSE_STARTWITH;
    CHECK_HR(b->AddSimpleWhereClause(name.get(), *sm.get(), nullptr, &op, &logic), S_OK);
    CHECK(op == CLAUSE_STARTWITH);
    CHECK_TEXT(Sql(b.get()), "SELECT * FROM T WHERE (Qty = 5) OR (Name LIKE 'Sm%')");

    // A by-reference variant for OrderDesc, and an omitted one.
    Variant yes;
    yes->vt = VT_BSTR;
    yes->bstrVal = SysAllocString(L" true ");
    VARIANT ref = Make(VT_BYREF | VT_VARIANT, [&](VARIANT& v) { v.pvarVal = yes.get(); });
    CHECK_HR(b->AddOrderClause(qty.get(), &ref, nullptr), S_OK);
    VARIANT missing = Make(VT_ERROR, [](VARIANT& v) { v.scode = DISP_E_PARAMNOTFOUND; });
    CHECK_HR(b->AddOrderClause(name.get(), &missing, t.get()), S_OK);
    CHECK_HR(b->AddOrderClause(name.get(), nullptr, nullptr), S_OK);
    CHECK_TEXT(
        Sql(b.get()),
        "SELECT * FROM T WHERE (Qty = 5) OR (Name LIKE 'Sm%') ORDER BY Qty DESC, T.Name, Name");
  }
  {
    // Parameter arrays and list arguments as SAFEARRAYs.
    ComPtr<_clsOrbelin> b = NewBuilder();
    Bstr t(u"T");
    b->AddTable(t.get());
    VariantArray fields({Text(L"a"), Long(2), Text(L"c d")});
    CHECK_HR(b->AddFields(&fields.array), S_OK);
    SAFEARRAY* none = nullptr;
    CHECK_HR(b->AddFields(&none), S_OK);
    CHECK_HR(b->AddFields(nullptr), S_OK);
    VariantArray listed({Text(L"x"), Text(L"y")}, 1);
    CHECK_HR(b->ListAddFields(listed.AsVariant(), t.get()), S_OK);
    CHECK_TEXT(Sql(b.get()), "SELECT a, 2, [c d], T.x, T.y FROM T");
    CHECK_HR(b->put_StatementType(TYPE_INSERT), S_OK);
    VariantArray values({Text(L"O'B"), Long(7)});
    CHECK_HR(b->AddValues(&values.array), S_OK);
    CHECK_HR(b->ListAddValues(values.AsVariant()), S_OK);
    VARIANT one = Make(VT_I4, [](VARIANT& v) { v.lVal = 1; });
    CHECK_HR(b->AddValue(one), S_OK);
    CHECK_TEXT(Sql(b.get()),
               "INSERT INTO T (a, 2, [c d], T.x, T.y) VALUES ('O''B', 7, 'O''B', 7, 1)");
  }
  {
    // Failures: the status carries the number, the error information the
    // description alone.
    ComPtr<_clsOrbelin> b = NewBuilder();
    VARIANT null = Make(VT_NULL, [](VARIANT&) {});
    CHECK_HR(b->AddValue(null), ControlError(94));
    ErrorInfoSeen e = TakeErrorInfo();
    CHECK(e.present);
    CHECK_TEXT(e.description, "Invalid use of Null");
    CHECK_TEXT(e.source, kProgId);
    CHECK_TEXT(e.help_file, "");
    CHECK(e.help_context == 0);
    VARIANT missing = Make(VT_ERROR, [](VARIANT& v) { v.scode = DISP_E_PARAMNOTFOUND; });
    CHECK_HR(b->AddValue(missing), ControlError(25020));
    CHECK_TEXT(TakeErrorInfo().description, "Invalid argument type");
    VARIANT number = Make(VT_I4, [](VARIANT& v) { v.lVal = 3; });
    Bstr t(u"T");
    CHECK_HR(b->ListAddFields(number, t.get()), ControlError(25010));
    CHECK_TEXT(TakeErrorInfo().description, "Invalid argument; array or collection required.");
    CHECK_HR(b->put_StatementType(TYPE_INSERT), S_OK);
    Bstr sql;
    CHECK_HR(b->get_SQL(sql.Put()), ControlError(9));
    CHECK_TEXT(TakeErrorInfo().description, "Subscript out of range");
    Bstr blank(u" ");
    b->AddTable(blank.get());
    CHECK_HR(b->get_SQL(sql.Put()), ControlError(25000));
    CHECK_TEXT(TakeErrorInfo().description, "Table Name property must be set");
    VARIANT word = Make(VT_BSTR, [](VARIANT& v) { v.bstrVal = SysAllocString(L"maybe"); });
    CHECK_HR(b->AddOrderClause(t.get(), &word, nullptr), ControlError(13));
    VariantClear(&word);
    CHECK_TEXT(TakeErrorInfo().description, "Type mismatch");

    ComPtr<ISupportErrorInfo> support = b.As<ISupportErrorInfo>(IID_ISupportErrorInfo);
    CHECK(support && support->InterfaceSupportsErrorInfo(IID__clsOrbelin) == S_OK);
  }
  {
    // Variant kinds a script cannot make. Each is a kind the builder refuses,
    // accepts or widens; the answers show which Value arrived.
    ComPtr<_clsOrbelin> b = NewBuilder();
    Bstr t(u"T"), f(u"F");
    b->AddTable(t.get());
    b->put_StatementType(TYPE_INSERT);
    VARIANT dec = Make(VT_DECIMAL, [](VARIANT& v) {
      v.decVal.Lo64 = 123456;
      v.decVal.scale = 3;
      v.decVal.sign = DECIMAL_NEG;
    });
    CHECK_HR(b->AddValue(dec), S_OK);
    VARIANT big = Make(VT_I8, [](VARIANT& v) { v.llVal = 9007199254740993LL; });
    CHECK_HR(b->AddValue(big), S_OK);
    VARIANT ui4 = Make(VT_UI4, [](VARIANT& v) { v.ulVal = 4000000000u; });
    CHECK_HR(b->AddValue(ui4), S_OK);
    VARIANT i1 = Make(VT_I1, [](VARIANT& v) { v.cVal = -5; });
    CHECK_HR(b->AddValue(i1), S_OK);
    VARIANT cy = Make(VT_CY, [](VARIANT& v) { v.cyVal.int64 = 15000; });
    CHECK_HR(b->AddValue(cy), S_OK);
    VARIANT date = Make(VT_DATE, [](VARIANT& v) { v.date = 46013.4375; });  // 2025-12-22 10:30
    CHECK_HR(b->AddValue(date), S_OK);
    VARIANT byte = Make(VT_UI1, [](VARIANT& v) { v.bVal = 200; });
    CHECK_HR(b->AddValue(byte), S_OK);
    LONG typed = 42;
    VARIANT ref = Make(VT_BYREF | VT_I4, [&](VARIANT& v) { v.plVal = &typed; });
    CHECK_HR(b->AddValue(ref), S_OK);
    VARIANT single = Make(VT_R4, [](VARIANT& v) { v.fltVal = 0.5f; });
    CHECK_HR(b->AddValue(single), S_OK);
    CHECK_HR(b->AddField(f.get(), nullptr), S_OK);
    CHECK_TEXT(Sql(b.get()),
               "INSERT INTO T (F) VALUES (-123.456, 9007199254740993, 4000000000, -5, 1.5, "
               "'2025-12-22 10:30:00', 200, 42, 0.5)");

    // Refused kinds: 25020, and a held record is released again.
    const LONG records = orbelin::test::TestRecordInfo::LiveRecords();
    VARIANT record;
    orbelin::test::MakeRecord(&record, 7);
    CHECK_HR(b->AddValue(record), ControlError(25020));
    CHECK(orbelin::test::TestRecordInfo::LiveRecords() == records + 1);  // the client's own
    VariantClear(&record);
    VARIANT unknown =
        Make(VT_UNKNOWN, [](VARIANT& v) { v.punkVal = new orbelin::test::BareObject; });
    CHECK_HR(b->AddValue(unknown), ControlError(25020));
    VariantClear(&unknown);
    VARIANT plain =
        Make(VT_DISPATCH, [](VARIANT& v) { v.pdispVal = new orbelin::test::PlainObject; });
    CHECK_HR(b->AddValue(plain), ControlError(25020));
    VariantClear(&plain);
    VARIANT error = Make(VT_ERROR, [](VARIANT& v) { v.scode = E_FAIL; });
    CHECK_HR(b->AddValue(error), ControlError(25020));
    VARIANT machine = Make(VT_INT, [](VARIANT& v) { v.intVal = 3; });
    CHECK_HR(b->AddValue(machine), S_OK);
    VARIANT bad = Make(VT_LPSTR, [](VARIANT& v) { v.pcVal = nullptr; });
    CHECK_HR(b->AddValue(bad), ControlError(458));
    CHECK(orbelin::test::LiveTestObjects() == 0);
  }
  {
    // A collection: items read through _NewEnum in order; one stored among
    // the values keeps its reference until the values are cleared.
    ComPtr<_clsOrbelin> b = NewBuilder();
    Bstr t(u"T");
    b->AddTable(t.get());
    auto* c = new orbelin::test::TestCollection;
    VARIANT item = Make(VT_BSTR, [](VARIANT& v) { v.bstrVal = SysAllocString(L"one"); });
    c->Add(item);
    VariantClear(&item);
    item = Make(VT_BSTR, [](VARIANT& v) { v.bstrVal = SysAllocString(L"two"); });
    c->Add(item);
    VariantClear(&item);
    VARIANT list = Make(VT_DISPATCH, [&](VARIANT& v) { v.pdispVal = c; });
    CHECK_HR(b->ListAddFields(list, nullptr), S_OK);
    CHECK_TEXT(Sql(b.get()), "SELECT one, two FROM T");
    VariantArray holder({[&](VARIANT* v) {
      v->vt = VT_DISPATCH;
      v->pdispVal = c;
      c->AddRef();
    }});
    CHECK_HR(b->ListAddValues(holder.AsVariant()), S_OK);
    VariantClear(&list);  // the client's own reference
    SafeArrayDestroy(holder.array);
    holder.array = nullptr;
    CHECK(orbelin::test::LiveTestObjects() == 1);  // held by the stored value
    CHECK_HR(b->ClearValues(), S_OK);
    CHECK(orbelin::test::LiveTestObjects() == 0);

    // A collection that cannot be enumerated is an argument of the wrong
    // kind (13), not a missing member.
    VARIANT broken =
        Make(VT_DISPATCH, [](VARIANT& v) { v.pdispVal = new orbelin::test::TestCollection(true); });
    CHECK_HR(b->ListAddFields(broken, nullptr), ControlError(13));
    CHECK_HR(b->ListAddValues(broken), ControlError(13));
    VariantClear(&broken);
    CHECK(orbelin::test::LiveTestObjects() == 0);
  }
}

// ---- Late-bound calls -------------------------------------------------------------

struct Call {
  HRESULT hr;
  Variant result;
  EXCEPINFO exception = {};
  ~Call() {
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
  }
};

DISPID Id(IDispatch* d, const wchar_t* name) {
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  DISPID id = DISPID_UNKNOWN;
  d->GetIDsOfNames(IID_NULL, names, 1, 1033, &id);
  return id;
}

// Positional args in natural order, then named ones with their ids. Invoke
// receives the named ones first, then the positional ones last to first.
void Invoke(Call& c, IDispatch* d, const wchar_t* name, WORD flags, std::vector<VARIANT> args,
            std::vector<VARIANT> named_args = {}, std::vector<DISPID> named = {}) {
  std::vector<VARIANT> all(named_args.begin(), named_args.end());
  all.insert(all.end(), args.rbegin(), args.rend());
  DISPPARAMS p = {all.data(), named.data(), static_cast<UINT>(all.size()),
                  static_cast<UINT>(named.size())};
  c.hr = d->Invoke(Id(d, name), IID_NULL, 1033, flags, &p, c.result.get(), &c.exception, nullptr);
  for (VARIANT& v : all) VariantClear(&v);
}

void Put(Call& c, IDispatch* d, const wchar_t* name, VARIANT value) {
  Invoke(c, d, name, DISPATCH_PROPERTYPUT, {}, {value}, {DISPID_PROPERTYPUT});
}

VARIANT V(const wchar_t* s) {
  return Make(VT_BSTR, [&](VARIANT& v) { v.bstrVal = SysAllocString(s); });
}
VARIANT V(LONG n) {
  return Make(VT_I4, [&](VARIANT& v) { v.lVal = n; });
}
VARIANT Missing() {
  return Make(VT_ERROR, [](VARIANT& v) { v.scode = DISP_E_PARAMNOTFOUND; });
}
VARIANT RefTo(VARIANT* target) {
  return Make(VT_BYREF | VT_VARIANT, [&](VARIANT& v) { v.pvarVal = target; });
}

std::string LateSql(IDispatch* d) {
  Call c;
  Invoke(c, d, L"SQL", DISPATCH_PROPERTYGET, {});
  if (c.hr != S_OK) return "<error " + Hex(c.hr) + ">";
  return c.result->vt == VT_BSTR ? Narrow(c.result->bstrVal)
                                 : "<vt " + std::to_string(c.result->vt) + ">";
}

// Named-argument ids are the client's to choose; each one that names no
// parameter of AddSimpleWhereClause (five parameters: ids 0 to 4) is refused
// before anything is sized or recorded.
void CheckNamedArguments(IDispatch* d) {
  struct NamedCase {
    const char* label;
    std::vector<DISPID> ids;  // one named argument per id, after two positional ones
    UINT named_count;         // cNamedArgs as sent; more than cArgs in one case
    HRESULT want;
  };
  const NamedCase kCases[] = {
      {"largest id", {INT_MAX}, 1, DISP_E_PARAMNOTFOUND},
      {"id far beyond the parameters", {20000000}, 1, DISP_E_PARAMNOTFOUND},
      {"id equal to the parameter count", {5}, 1, DISP_E_PARAMNOTFOUND},
      {"negative id", {-2}, 1, DISP_E_PARAMNOTFOUND},
      {"smallest id", {INT_MIN}, 1, DISP_E_PARAMNOTFOUND},
      {"id given twice", {4, 4}, 2, DISP_E_PARAMNOTFOUND},
      {"id of a positional argument", {1}, 1, DISP_E_PARAMNOTFOUND},
      {"two property values", {DISPID_PROPERTYPUT, DISPID_PROPERTYPUT}, 2, DISP_E_PARAMNOTFOUND},
      {"more named arguments than arguments", {4, 3, 2, 1}, 4, DISP_E_BADPARAMCOUNT},
      {"the last parameter", {4}, 1, S_OK},
  };
  const DISPID member = Id(d, L"AddSimpleWhereClause");
  for (const NamedCase& c : kCases) {
    std::vector<VARIANT> args;
    for (std::size_t k = 0; k < c.ids.size(); ++k) args.push_back(V(LOGIC_OR));
    args.push_back(V(7));       // Value
    args.push_back(V(L"Qty"));  // FieldName
    std::vector<DISPID> ids = c.ids;
    // The case with more named arguments than arguments sends only two.
    const UINT count = c.want == DISP_E_BADPARAMCOUNT ? 2 : static_cast<UINT>(args.size());
    DISPPARAMS p = {args.data(), ids.data(), count, c.named_count};
    Call call;
    call.hr = d->Invoke(member, IID_NULL, 1033, DISPATCH_METHOD, &p, call.result.get(),
                        &call.exception, nullptr);
    Check(call.hr == c.want, std::string(c.label) + ": " + Hex(call.hr) + ", want " + Hex(c.want),
          __LINE__);
    for (VARIANT& v : args) VariantClear(&v);
  }
  // Only the accepted call recorded a condition.
  CHECK_TEXT(LateSql(d),
             "SELECT a, b, 3 FROM T WHERE (Qty = 5) OR (Qty = 6) OR (Name = 'Sm') OR (Qty = 7)");
}

void LateBoundMode() {
  ComPtr<IDispatch> d;
  CHECK_HR(CoCreateInstance(CLSID_clsOrbelin, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                            reinterpret_cast<void**>(d.Put())),
           S_OK);
  if (!d) return;
  const WORD kMethod = DISPATCH_METHOD, kGet = DISPATCH_PROPERTYGET;

  // Names in any letter case, named parameters by position.
  CHECK(Id(d.get(), L"addsimplewhereclause") == 0x6003000B);
  CHECK(Id(d.get(), L"SQL") == 0x68030008);
  {
    LPOLESTR names[] = {const_cast<LPOLESTR>(L"AddSimpleWhereClause"), const_cast<LPOLESTR>(L"op"),
                        const_cast<LPOLESTR>(L"Logic")};
    DISPID ids[3] = {};
    CHECK_HR(d->GetIDsOfNames(IID_NULL, names, 3, 1033, ids), S_OK);
    CHECK(ids[0] == 0x6003000B && ids[1] == 3 && ids[2] == 4);
    LPOLESTR unknown[] = {const_cast<LPOLESTR>(L"NoSuchMember")};
    CHECK_HR(d->GetIDsOfNames(IID_NULL, unknown, 1, 1033, ids), DISP_E_UNKNOWNNAME);
  }
  {
    Call c;
    Invoke(c, d.get(), L"AddTable", kMethod, {V(L"T")});
    CHECK_HR(c.hr, S_OK);
  }
  {
    // A variable passed by reference as Op is written back; a typed
    // reference too.
    VARIANT op = V(CLAUSE_LIKE);
    Call c;
    Invoke(c, d.get(), L"AddSimpleWhereClause", kMethod, {V(L"Qty"), V(5), Missing(), RefTo(&op)});
    CHECK_HR(c.hr, S_OK);
    CHECK(op.vt == VT_I4 && op.lVal == CLAUSE_EQUALS);
    SHORT typed = CLAUSE_LIKE;
    Call c2;
    Invoke(c2, d.get(), L"AddSimpleWhereClause", kMethod,
           {V(L"Qty"), V(6), V(L""), Make(VT_BYREF | VT_I2, [&](VARIANT& v) { v.piVal = &typed; }),
            V(LOGIC_OR)});
    CHECK_HR(c2.hr, S_OK);
    CHECK(typed == CLAUSE_EQUALS);
    // Named arguments go to their parameters.
    Call c3;
    Invoke(c3, d.get(), L"AddSimpleWhereClause", kMethod, {V(L"Name"), V(L"Sm")}, {V(LOGIC_OR)},
           {4});
    CHECK_HR(c3.hr, S_OK);
    CHECK_TEXT(LateSql(d.get()), "SELECT * FROM T WHERE (Qty = 5) OR (Qty = 6) OR (Name = 'Sm')");
  }
  {
    // Property writes through DISPID_PROPERTYPUT; reads with either flag.
    Call put;
    Put(put, d.get(), L"SQLType", V(SQL_TYPE_ACCESS));
    CHECK_HR(put.hr, S_OK);
    Call get;
    Invoke(get, d.get(), L"SQLType", kGet | kMethod, {});
    CHECK(get.hr == S_OK && get.result->vt == VT_I4 && get.result->lVal == SQL_TYPE_ACCESS);
    Call flag;
    Invoke(flag, d.get(), L"AutoQuote", kGet, {});
    CHECK(flag.hr == S_OK && flag.result->vt == VT_BOOL && flag.result->boolVal == VARIANT_TRUE);
    Call count;
    Invoke(count, d.get(), L"TableCount", kGet, {});
    CHECK(count.hr == S_OK && count.result->vt == VT_I4 && count.result->lVal == 1);
  }
  {
    // Parameter arrays take every argument, none included.
    Call none;
    Invoke(none, d.get(), L"AddFields", kMethod, {});
    CHECK_HR(none.hr, S_OK);
    VARIANT held = V(L"b");
    Call three;
    Invoke(three, d.get(), L"AddFields", kMethod, {V(L"a"), RefTo(&held), V(3)});
    CHECK_HR(three.hr, S_OK);
    VariantClear(&held);
    CHECK_TEXT(LateSql(d.get()),
               "SELECT a, b, 3 FROM T WHERE (Qty = 5) OR (Qty = 6) OR (Name = 'Sm')");
  }
  {
    // Failures travel through the exception information, a wrong argument
    // count included; only an unknown member keeps its dispatch code.
    Call c;
    Invoke(c, d.get(), L"AddValue", kMethod, {Make(VT_NULL, [](VARIANT&) {})});
    CHECK_HR(c.hr, DISP_E_EXCEPTION);
    CHECK_HR(c.exception.scode, ControlError(94));
    CHECK_TEXT(Narrow(c.exception.bstrDescription), "Invalid use of Null");
    CHECK_TEXT(Narrow(c.exception.bstrSource), kProgId);
    CHECK(c.exception.bstrHelpFile == nullptr && c.exception.dwHelpContext == 0);
    Call c2;  // a required Value given as omitted receives it, and refuses it
    Invoke(c2, d.get(), L"AddValue", kMethod, {Missing()});
    CHECK_HR(c2.hr, DISP_E_EXCEPTION);
    CHECK_HR(c2.exception.scode, ControlError(25020));
    CHECK_TEXT(Narrow(c2.exception.bstrDescription), "Invalid argument type");
    Call c3;
    Invoke(c3, d.get(), L"AddTable", kMethod, {});
    CHECK_HR(c3.hr, DISP_E_EXCEPTION);
    CHECK_HR(c3.exception.scode, ControlError(450));
    CHECK_TEXT(Narrow(c3.exception.bstrDescription),
               "Wrong number of arguments or invalid property assignment");
    Call c3b;
    Invoke(c3b, d.get(), L"AddValue", kMethod, {});
    CHECK_HR(c3b.exception.scode, ControlError(450));
    Call c4;
    Put(c4, d.get(), L"SQL", V(L"x"));
    CHECK_HR(c4.hr, DISP_E_EXCEPTION);
    CHECK_HR(c4.exception.scode, ControlError(450));
    Call c5;
    c5.hr = d->Invoke(0x12345, IID_NULL, 1033, kMethod, nullptr, c5.result.get(), &c5.exception,
                      nullptr);
    CHECK_HR(c5.hr, DISP_E_MEMBERNOTFOUND);
    Call c6;
    Invoke(c6, d.get(), L"Reset", kGet, {});
    CHECK_HR(c6.hr, DISP_E_MEMBERNOTFOUND);
    Call c7;
    Put(c7, d.get(), L"StatementType", V(L"three"));
    CHECK_HR(c7.hr, DISP_E_EXCEPTION);
    CHECK_HR(c7.exception.scode, ControlError(13));
    Call c8;  // a collection whose _NewEnum fails: 13, not 438
    Invoke(c8, d.get(), L"ListAddValues", kMethod, {Make(VT_DISPATCH, [](VARIANT& v) {
             v.pdispVal = new orbelin::test::TestCollection(true);
           })});
    CHECK_HR(c8.hr, DISP_E_EXCEPTION);
    CHECK_HR(c8.exception.scode, ControlError(13));
  }
  CheckNamedArguments(d.get());
}

// ---- DllCanUnloadNow --------------------------------------------------------------

using CanUnloadFunction = HRESULT(STDAPICALLTYPE*)();

ComPtr<IClassFactory> GetFactory() {
  ComPtr<IClassFactory> factory;
  CHECK_HR(CoGetClassObject(CLSID_clsOrbelin, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory,
                            reinterpret_cast<void**>(factory.Put())),
           S_OK);
  return factory;
}

void UnloadMode() {
  ComPtr<IClassFactory> factory = GetFactory();
  if (!factory) return;
  HMODULE module = GetModuleHandleW(L"Orbelin.dll");
  CHECK(module != nullptr);
  auto can_unload = reinterpret_cast<CanUnloadFunction>(
      reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
  if (!can_unload) return;
  CHECK_HR(can_unload(), S_FALSE);  // a held factory keeps the module

  // A client holding the factory across the platform's unloading of unused
  // servers can still create instances through it.
  CoFreeUnusedLibrariesEx(0, 0);
  CoFreeUnusedLibrariesEx(0, 0);
  CHECK(GetModuleHandleW(L"Orbelin.dll") == module);
  ComPtr<_clsOrbelin> a, b;
  CHECK_HR(factory->CreateInstance(nullptr, IID__clsOrbelin, reinterpret_cast<void**>(a.Put())),
           S_OK);
  if (!a) return;
  Bstr t(u"T");
  CHECK_HR(a->AddTable(t.get()), S_OK);
  CHECK_TEXT(Sql(a.get()), "SELECT * FROM T");
  CHECK_HR(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(b.Put())),
           S_OK);
  ComPtr<IUnknown> outer(a.get());
  ComPtr<IUnknown> aggregated;
  CHECK_HR(factory->CreateInstance(outer.get(), IID_IUnknown,
                                   reinterpret_cast<void**>(aggregated.Put())),
           CLASS_E_NOAGGREGATION);
  outer.Reset();

  // Instances alone keep the module too, and each starts afresh.
  factory.Reset();
  CHECK_HR(can_unload(), S_FALSE);
  a->put_StatementType(TYPE_DELETE);
  ComPtr<_clsOrbelin> fresh = b.As<_clsOrbelin>(IID__clsOrbelin);
  ::STATEMENT_TYPE type;
  LONG tables = -1;
  CHECK(fresh && fresh->get_StatementType(&type) == S_OK && type == TYPE_SELECT);
  CHECK(fresh && fresh->get_TableCount(&tables) == S_OK && tables == 0);
  fresh.Reset();
  a.Reset();
  CHECK_HR(can_unload(), S_FALSE);
  b.Reset();
  CHECK_HR(can_unload(), S_OK);

  // Locks: one unlock too many is ignored, so the lock taken after it still
  // holds the module once its factory is gone.
  factory = GetFactory();
  if (!factory) return;
  CHECK_HR(factory->LockServer(FALSE), S_OK);
  CHECK_HR(factory->LockServer(FALSE), S_OK);
  CHECK_HR(factory->LockServer(TRUE), S_OK);
  factory.Reset();
  CHECK_HR(can_unload(), S_FALSE);
  factory = GetFactory();
  if (!factory) return;
  CHECK_HR(factory->LockServer(FALSE), S_OK);
  factory.Reset();
  CHECK_HR(can_unload(), S_OK);
}

// ---- What registration leaves ------------------------------------------------------

constexpr const wchar_t* kClassKeys[] = {
    L"Orbelin.clsOrbelin",
    L"CLSID\\{576910F5-1597-4598-8DCC-5B8987914E53}",
    L"TypeLib\\{B8A6FA11-1DEA-4A78-B619-49165C4DA5B1}",
    L"Interface\\{ED65091D-16D4-4551-9184-892AA938C829}",
    L"OrbelinEx.clsOrbelinEx",
    L"CLSID\\{100305E5-0075-4122-AE6B-A5B03D600C63}",
    L"TypeLib\\{C23C0585-0FEA-48C0-9921-360614215173}",
    L"Interface\\{62E9303B-C9D5-40C0-B268-5FE47F54B063}",
};

// Whether key exists below root in the given registry view.
bool HasKey(HKEY root, const std::wstring& key, REGSAM view) {
  HKEY handle;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, &handle) != ERROR_SUCCESS) return false;
  RegCloseKey(handle);
  return true;
}

struct RegistryTree {
  HKEY root;
  const wchar_t* prefix;
  const char* label;
};

const RegistryTree kTrees[] = {
    {HKEY_CLASSES_ROOT, L"", "HKCR\\"},
    {HKEY_LOCAL_MACHINE, L"Software\\Classes\\", "HKLM\\Software\\Classes\\"},
    {HKEY_CURRENT_USER, L"Software\\Classes\\", "HKCU\\Software\\Classes\\"},
};

void UnregisteredMode() {
  std::vector<const wchar_t*> keys(std::begin(kClassKeys), std::end(kClassKeys));
  keys.push_back(L"OrbelinTest.Helper");
  keys.push_back(L"CLSID\\{3E0B9C1A-6F2D-4B8E-A5C7-91D4E2F60B38}");
  for (const RegistryTree& tree : kTrees) {
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
      for (const wchar_t* k : keys) {
        Check(!HasKey(tree.root, std::wstring(tree.prefix) + k, view),
              std::string("key left behind in the ") + (view == KEY_WOW64_32KEY ? "32" : "64") +
                  "-bit view: " + tree.label + Narrow(std::wstring_view(k)),
              __LINE__);
      }
    }
  }
  CLSID clsid;
  CHECK_HR(CLSIDFromProgID(L"Orbelin.clsOrbelin", &clsid), CO_E_CLASSSTRING);
  CHECK_HR(CLSIDFromProgID(L"OrbelinEx.clsOrbelinEx", &clsid), CO_E_CLASSSTRING);
}

// The default value of root\key in the given view, "<none>" when missing.
std::wstring KeyValue(HKEY root, const std::wstring& key, const wchar_t* name, REGSAM view) {
  HKEY handle;
  if (RegOpenKeyExW(root, key.c_str(), 0, KEY_READ | view, &handle) != ERROR_SUCCESS)
    return L"<none>";
  wchar_t buffer[MAX_PATH] = {};
  DWORD size = sizeof buffer - sizeof(wchar_t);
  const LSTATUS s =
      RegQueryValueExW(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(handle);
  return s == ERROR_SUCCESS ? buffer : L"<none>";
}

// After regsvr32 /n /i:user or a per-user installation: the class is under
// the user's tree in this bitness's view and nowhere machine-wide, and what
// those keys name is a working server: the ProgID's CLSID, served by the DLL
// its InprocServer32 names. (Wine 8 reads classes from the machine's tree
// only, so CoCreateInstance cannot find a class registered per user there;
// the keys are followed by hand instead.) The type libraries are where wine
// 8's RegisterTypeLibForUser puts them, machine-wide, unless
// libraries_under_user: the installer writes them under the user's keys.
void PerUserMode(bool libraries_under_user) {
  const REGSAM own = sizeof(void*) == 8 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
  const std::wstring user = L"Software\\Classes\\";
  // The classes' keys, not the type libraries': wine 8's RegisterTypeLibForUser
  // writes those machine-wide.
  for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
    for (const wchar_t* key : kClassKeys) {
      const std::wstring_view k(key);
      if (k.starts_with(L"TypeLib\\") || k.starts_with(L"Interface\\")) continue;
      Check(!HasKey(HKEY_LOCAL_MACHINE, user + key, view), "machine-wide key: " + Narrow(k),
            __LINE__);
    }
  }
  struct PerUserClass {
    const wchar_t* prog_id;
    const char* clsid;
  };
  for (const PerUserClass& c :
       {PerUserClass{L"Orbelin.clsOrbelin", kClassGuid},
        PerUserClass{L"OrbelinEx.clsOrbelinEx", "{100305E5-0075-4122-AE6B-A5B03D600C63}"}}) {
    const std::wstring clsid =
        KeyValue(HKEY_CURRENT_USER, user + c.prog_id + L"\\CLSID", nullptr, own);
    CHECK_TEXT(Narrow(clsid), c.clsid);
    const std::wstring server = user + L"CLSID\\" + clsid + L"\\InprocServer32";
    CHECK_TEXT(Narrow(KeyValue(HKEY_CURRENT_USER, server, L"ThreadingModel", own)), "Apartment");
    CHECK_TEXT(
        Narrow(KeyValue(HKEY_CURRENT_USER, user + L"CLSID\\" + clsid + L"\\ProgID", nullptr, own)),
        Narrow(std::wstring_view(c.prog_id)));
    const std::wstring path = KeyValue(HKEY_CURRENT_USER, server, nullptr, own);
    HMODULE module = LoadLibraryW(path.c_str());
    Check(module != nullptr, "cannot load " + Narrow(path), __LINE__);
    if (!module) return;
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto get = reinterpret_cast<GetClassObject>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    CLSID id = {};
    CLSIDFromString(clsid.c_str(), &id);
    ComPtr<IClassFactory> factory;
    ComPtr<_clsOrbelin> b;  // both classes answer _clsOrbelin
    if (get) CHECK_HR(get(id, IID_IClassFactory, reinterpret_cast<void**>(factory.Put())), S_OK);
    if (factory) {
      CHECK_HR(factory->CreateInstance(nullptr, IID__clsOrbelin, reinterpret_cast<void**>(b.Put())),
               S_OK);
    }
    if (b) {
      Bstr t(u"T");
      CHECK_HR(b->AddTable(t.get()), S_OK);
      CHECK_TEXT(Sql(b.get()), "SELECT * FROM T");
    }
  }
  if (!libraries_under_user) {
    ComPtr<ITypeLib> library;
    CHECK_HR(LoadRegTypeLib(LIBID_Orbelin, 1, 1, 1033, library.Put()), S_OK);
    CHECK_HR(LoadRegTypeLib(LIBID_OrbelinEx, 1, 0, 1033, library.Put()), S_OK);
    return;
  }
  // Wine 8's LoadRegTypeLib reads the machine's tree only: the path the
  // user's TypeLib key gives, under its one version, is loaded by hand and
  // must hold the library the key is named after.
  struct PerUserLibrary {
    const wchar_t* key;
    const GUID* libid;
  };
  const wchar_t* platform = sizeof(void*) == 8 ? L"\\409\\win64" : L"\\409\\win32";
  for (const PerUserLibrary& l :
       {PerUserLibrary{L"TypeLib\\{B8A6FA11-1DEA-4A78-B619-49165C4DA5B1}", &LIBID_Orbelin},
        PerUserLibrary{L"TypeLib\\{C23C0585-0FEA-48C0-9921-360614215173}", &LIBID_OrbelinEx}}) {
    const std::wstring key = user + l.key;
    HKEY handle = nullptr;
    wchar_t version[64] = {};
    DWORD length = 64;
    const bool opened =
        RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ | own, &handle) == ERROR_SUCCESS;
    Check(opened, "no user's key " + Narrow(std::wstring_view(l.key)), __LINE__);
    if (!opened) continue;
    CHECK(RegEnumKeyExW(handle, 0, version, &length, nullptr, nullptr, nullptr, nullptr) ==
          ERROR_SUCCESS);
    RegCloseKey(handle);
    const std::wstring path =
        KeyValue(HKEY_CURRENT_USER, key + L"\\" + version + platform, nullptr, own);
    ComPtr<ITypeLib> library;
    CHECK_HR(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put()), S_OK);
    TLIBATTR* attributes = nullptr;
    if (library && SUCCEEDED(library->GetLibAttr(&attributes))) {
      CHECK(IsEqualGUID(attributes->guid, *l.libid));
      library->ReleaseTLibAttr(attributes);
    }
  }
}

// ---- The component manifest ---------------------------------------------------------

// The value of attribute name in element <element ...> number occurrence
// (from 0) of xml, "<none>" when there is none.
std::string Attribute(const std::string& xml, const std::string& element, const std::string& name,
                      int occurrence = 0) {
  std::size_t start = xml.find("<" + element + " ");
  for (int k = 0; k < occurrence && start != std::string::npos; ++k) {
    start = xml.find("<" + element + " ", start + 1);
  }
  if (start == std::string::npos) return "<none>";
  const std::string tag = xml.substr(start, xml.find('>', start) - start);
  const std::size_t at = tag.find(" " + name + "=\"");
  if (at == std::string::npos) return "<none>";
  const std::size_t value = at + name.size() + 3;
  return tag.substr(value, tag.find('"', value) - value);
}

// The manifest describes the type libraries the DLL embeds: their GUIDs and
// versions, this bitness, the file's version and the ProgIDs.
void ManifestMode(const char* manifest_path, const char* dll_path) {
  std::string xml;
  if (FILE* f = std::fopen(manifest_path, "rb")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) xml.append(buffer, n);
    std::fclose(f);
  }
  Check(!xml.empty(), std::string("cannot read ") + manifest_path, __LINE__);
  std::wstring dll;
  for (const char* p = dll_path; *p; ++p) dll.push_back(static_cast<wchar_t>(*p));
  CHECK_TEXT(Attribute(xml, "assemblyIdentity", "name"), "Orbelin.X");
  CHECK_TEXT(Attribute(xml, "assemblyIdentity", "type"), "win32");
  CHECK_TEXT(Attribute(xml, "assemblyIdentity", "version"), "1.0.0.1");
  CHECK_TEXT(Attribute(xml, "assemblyIdentity", "processorArchitecture"),
             sizeof(void*) == 8 ? "amd64" : "x86");
  CHECK_TEXT(Attribute(xml, "file", "name"), "Orbelin.dll");
  // Each type library the DLL embeds (resource 1, then "\\2"), with its
  // class and interface, in the manifest's order.
  for (int resource = 1; resource <= 2; ++resource) {
    const int k = resource - 1;
    const std::wstring path = resource == 1 ? dll : dll + L"\\" + std::to_wstring(resource);
    ComPtr<ITypeLib> library;
    CHECK_HR(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Put()), S_OK);
    if (!library) return;
    TLIBATTR* lib = nullptr;
    library->GetLibAttr(&lib);
    const std::string libid = GuidText(lib->guid);
    const std::string version =
        std::to_string(lib->wMajorVerNum) + "." + std::to_string(lib->wMinorVerNum);
    CHECK(lib->syskind == kSysKind);
    library->ReleaseTLibAttr(lib);
    Bstr library_name;
    library->GetDocumentation(-1, library_name.Put(), nullptr, nullptr, nullptr);
    CHECK_TEXT(Attribute(xml, "typelib", "tlbid", k), libid);
    CHECK_TEXT(Attribute(xml, "typelib", "version", k), version);
    int classes = 0, interfaces = 0;
    for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
      ComPtr<ITypeInfo> info;
      library->GetTypeInfo(i, info.Put());
      TYPEATTR* attr = nullptr;
      info->GetTypeAttr(&attr);
      const std::string guid = GuidText(attr->guid);
      const TYPEKIND kind = attr->typekind;
      info->ReleaseTypeAttr(attr);
      const std::string name = NameOf(info.get());
      if (kind == TKIND_COCLASS) {
        ++classes;
        CHECK_TEXT(Attribute(xml, "comClass", "clsid", k), guid);
        CHECK_TEXT(Attribute(xml, "comClass", "progid", k),
                   Narrow(library_name.get()) + "." + name);
        CHECK_TEXT(Attribute(xml, "comClass", "tlbid", k), libid);
        CHECK_TEXT(Attribute(xml, "comClass", "threadingModel", k), "Apartment");
      } else if (kind == TKIND_DISPATCH) {
        ++interfaces;
        CHECK_TEXT(Attribute(xml, "comInterfaceExternalProxyStub", "iid", k), guid);
        CHECK_TEXT(Attribute(xml, "comInterfaceExternalProxyStub", "name", k), name);
        CHECK_TEXT(Attribute(xml, "comInterfaceExternalProxyStub", "tlbid", k), libid);
        CHECK_TEXT(Attribute(xml, "comInterfaceExternalProxyStub", "proxyStubClsid32", k),
                   "{00020424-0000-0000-C000-000000000046}");
      }
    }
    CHECK(classes == 1 && interfaces == 1);
  }
  CHECK_TEXT(Attribute(xml, "comClass", "clsid", 2), "<none>");
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!(argc == 2 || (argc == 4 && mode == "manifest"))) {
    std::printf(
        "usage: orbelin_com_client typelib|early|late|unload|unregistered|peruser\n"
        "       orbelin_com_client peruser-installed\n"
        "       orbelin_com_client extypelib|exobject\n"
        "       orbelin_com_client manifest MANIFEST DLL\n");
    return 2;
  }
  CoInitialize(nullptr);
  if (mode == "typelib")
    TypeLibraryMode();
  else if (mode == "early")
    EarlyBoundMode();
  else if (mode == "late")
    LateBoundMode();
  else if (mode == "unload")
    UnloadMode();
  else if (mode == "unregistered")
    UnregisteredMode();
  else if (mode == "peruser")
    PerUserMode(false);
  else if (mode == "peruser-installed")
    PerUserMode(true);
  else if (mode == "extypelib")
    ExTypeLibraryMode();
  else if (mode == "exobject")
    ExObjectMode();
  else if (mode == "manifest")
    ManifestMode(argv[2], argv[3]);
  else {
    std::printf("unknown mode %s\n", mode.c_str());
    return 2;
  }
  CoUninitialize();
  std::printf("%s: %d checks, %d failures\n", mode.c_str(), g_checks, g_failures);
  return g_failures == 0 && g_checks > 0 ? 0 : 1;
}
