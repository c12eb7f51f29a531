// What the C++ clients of Orbelin.dll share: counted checks with their
// macros, the error information of the thread, and the text of type-library
// entries (types, defaults, signatures, GUIDs, names) that the checks compare.
#ifndef ORBELIN_TESTS_COM_CLIENT_CHECKS_HPP_
#define ORBELIN_TESTS_COM_CLIENT_CHECKS_HPP_

#include <windows.h>

#include <oleauto.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "automation/com/com_base.hpp"

namespace orbelin::test {

using com::Bstr;
using com::ComPtr;
using com::Variant;

inline int g_checks = 0;
inline int g_failures = 0;

inline std::string Narrow(std::wstring_view w) {
  std::string s;
  for (wchar_t c : w) s.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return s;
}
inline std::string Narrow(BSTR b) {
  return Narrow(std::wstring_view(b ? b : L"", b ? SysStringLen(b) : 0));
}

inline void Check(bool ok, const std::string& what, int line) {
  ++g_checks;
  if (!ok) {
    ++g_failures;
    std::printf("FAIL line %d: %s\n", line, what.c_str());
  }
}

inline void CheckText(const std::string& got, const std::string& want, const std::string& what,
                      int line) {
  Check(got == want, what + ": got -->|" + got + "|<-- want -->|" + want + "|<--", line);
}

inline std::string Hex(long n) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%08lX", static_cast<unsigned long>(n));
  return b;
}

inline void CheckStatus(HRESULT got, HRESULT want, const char* what, int line) {
  Check(got == want, std::string(what) + " = " + Hex(got) + ", want " + Hex(want), line);
}

#define CHECK(cond) Check((cond), #cond, __LINE__)
#define CHECK_HR(hr, want) CheckStatus((hr), (want), #hr, __LINE__)
#define CHECK_TEXT(got, want) CheckText((got), (want), #got, __LINE__)

inline HRESULT ControlError(int n) { return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_CONTROL, n); }

// The description of the thread's error information, "" when there is none,
// and whether anything but the description was set.
struct ErrorInfoSeen {
  bool present = false;
  std::string description;
  std::string source;
  std::string help_file;
  DWORD help_context = 0;
};

inline ErrorInfoSeen TakeErrorInfo() {
  ErrorInfoSeen seen;
  ComPtr<IErrorInfo> info;
  if (GetErrorInfo(0, info.Put()) != S_OK || !info) return seen;
  seen.present = true;
  Bstr d, s, h;
  info->GetDescription(d.Put());
  info->GetSource(s.Put());
  info->GetHelpFile(h.Put());
  info->GetHelpContext(&seen.help_context);
  seen.description = Narrow(d.get());
  seen.source = Narrow(s.get());
  seen.help_file = Narrow(h.get());
  return seen;
}

// ---- Type library --------------------------------------------------------

inline std::string TypeText(ITypeInfo* info, const TYPEDESC& t) {
  switch (t.vt) {
    case VT_BSTR:
      return "BSTR";
    case VT_VARIANT:
      return "VARIANT";
    case VT_BOOL:
      return "VARIANT_BOOL";
    case VT_I4:
      return "long";
    case VT_HRESULT:
      return "HRESULT";
    case VT_VOID:
      return "void";
    case VT_PTR:
      return TypeText(info, *t.lptdesc) + "*";
    case VT_SAFEARRAY:
      return "SAFEARRAY(" + TypeText(info, *t.lptdesc) + ")";
    case VT_USERDEFINED: {
      ComPtr<ITypeInfo> ref;
      if (FAILED(info->GetRefTypeInfo(t.hreftype, ref.Put()))) return "?";
      Bstr name;
      ref->GetDocumentation(MEMBERID_NIL, name.Put(), nullptr, nullptr, nullptr);
      return Narrow(name.get());
    }
    default:
      return "vt" + std::to_string(t.vt);
  }
}

inline std::string DefaultText(const VARIANT& v) {
  switch (v.vt) {
    case VT_I4:
      return "long " + std::to_string(v.lVal);
    case VT_BOOL:
      return v.boolVal ? "True" : "False";
    case VT_BSTR:
      return "\"" + Narrow(v.bstrVal) + "\"";
    default:
      return "vt" + std::to_string(v.vt);
  }
}

// One function of the interface table: "[flags] Type Name, ..." with the
// parameter names for methods (a property read and write share their id, so
// the names of a write are not reachable by id).
inline std::string Signature(ITypeInfo* info, const FUNCDESC& f) {
  BSTR names[16] = {};
  UINT count = 0;
  const bool method = f.invkind == INVOKE_FUNC;
  if (method) info->GetNames(f.memid, names, 16, &count);
  std::string s;
  for (SHORT i = 0; i < f.cParams; ++i) {
    const ELEMDESC& e = f.lprgelemdescParam[i];
    const USHORT flags = e.paramdesc.wParamFlags;
    std::string attrs;
    auto add = [&](const char* a) { attrs += attrs.empty() ? a : std::string(", ") + a; };
    if (flags & PARAMFLAG_FIN) add("in");
    if (flags & PARAMFLAG_FOUT) add("out");
    if (flags & PARAMFLAG_FRETVAL) add("retval");
    if (flags & PARAMFLAG_FOPT) add("optional");
    if ((flags & PARAMFLAG_FHASDEFAULT) && e.paramdesc.pparamdescex) {
      attrs += ", default " + DefaultText(e.paramdesc.pparamdescex->varDefaultValue);
    }
    if (i) s += "; ";
    s += "[" + attrs + "] " + TypeText(info, e.tdesc);
    if (method && static_cast<UINT>(i + 1) < count) s += " " + Narrow(names[i + 1]);
  }
  for (UINT i = 0; i < count; ++i) SysFreeString(names[i]);
  return s;
}

struct MemberCase {
  int slot;
  const char* name;
  INVOKEKIND kind;
  long dispid;
  const char* signature;
  bool vararg = false;
};

inline constexpr INVOKEKIND kFunc = INVOKE_FUNC, kGet = INVOKE_PROPERTYGET,
                            kPut = INVOKE_PROPERTYPUT;

inline std::string GuidText(const GUID& g) {
  wchar_t text[40];
  StringFromGUID2(g, text, 40);
  return Narrow(std::wstring_view(text));
}

inline std::string NameOf(ITypeInfo* info, MEMBERID id = MEMBERID_NIL) {
  Bstr name;
  info->GetDocumentation(id, name.Put(), nullptr, nullptr, nullptr);
  return Narrow(name.get());
}

struct EnumCase {
  const char* name;
  const char* guid;
  const char* members;
};

inline void CheckEnum(ITypeInfo* info, const EnumCase& e) {
  TYPEATTR* attr = nullptr;
  info->GetTypeAttr(&attr);
  CHECK(attr->typekind == TKIND_ENUM);
  CheckText(GuidText(attr->guid), e.guid, std::string(e.name) + " guid", __LINE__);
  std::string members;
  for (int i = 0; i < attr->cVars; ++i) {
    VARDESC* v = nullptr;
    info->GetVarDesc(i, &v);
    Variant value;
    VariantCopy(value.get(), v->lpvarValue);
    if (!members.empty()) members += " ";
    members +=
        NameOf(info, v->memid) + "=" +
        (value->vt == VT_I4 ? std::to_string(value->lVal) : "vt" + std::to_string(value->vt));
    // What an object browser shows beside the constant.
    Bstr help;
    info->GetDocumentation(v->memid, nullptr, help.Put(), nullptr, nullptr);
    Check(!Narrow(help.get()).empty(), "no help string for " + NameOf(info, v->memid), __LINE__);
    info->ReleaseVarDesc(v);
  }
  info->ReleaseTypeAttr(attr);
  CheckText(members, e.members, std::string(e.name) + " members", __LINE__);
}

// The bitness of this client, which its type libraries must be registered for.
inline constexpr SYSKIND kSysKind = sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32;

// A type library's own attributes: GUID, version, locale 1033, this
// client's bitness and its name.
inline void CheckLibraryAttributes(ITypeLib* library, const char* guid, WORD major, WORD minor,
                                   const char* name) {
  TLIBATTR* lib = nullptr;
  library->GetLibAttr(&lib);
  CheckText(GuidText(lib->guid), guid, std::string(name) + " library guid", __LINE__);
  CHECK(lib->wMajorVerNum == major && lib->wMinorVerNum == minor);
  CHECK(lib->lcid == 1033);
  CHECK(lib->syskind == kSysKind);  // the type library of this bitness
  library->ReleaseTLibAttr(lib);
  Bstr library_name;
  library->GetDocumentation(-1, library_name.Put(), nullptr, nullptr, nullptr);
  CheckText(Narrow(library_name.get()), name, "library name", __LINE__);
}

// Checks an entry that is none of the library's interfaces or classes: it
// must be one of enums, with its GUID and members.
inline void CheckOtherEntry(ITypeInfo* info, const std::string& name,
                            std::span<const EnumCase> enums) {
  bool known = false;
  for (const EnumCase& e : enums) {
    if (name == e.name) {
      known = true;
      CheckEnum(info, e);
    }
  }
  Check(known, "unexpected entry " + name, __LINE__);
}

// The entries' names sorted and joined by blanks, to compare with the list
// a library must hold.
inline std::string SortedNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  std::string all;
  for (const std::string& n : names) all += (all.empty() ? "" : " ") + n;
  return all;
}

// The value of HKCR\key_name (its default value for nullptr), "<no key>" or
// "<no value>" when missing.
inline std::string RegistryText(const wchar_t* key_name, const wchar_t* value_name) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key_name, 0, KEY_READ, &key) != ERROR_SUCCESS)
    return "<no key>";
  wchar_t buffer[MAX_PATH] = {};
  DWORD size = sizeof buffer;
  LSTATUS s =
      RegQueryValueExW(key, value_name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
  RegCloseKey(key);
  return s == ERROR_SUCCESS ? Narrow(std::wstring_view(buffer)) : "<no value>";
}

// Function index of an interface table against its published row: name,
// vtable offset (after the seven IDispatch slots), dispatch id, kind, result
// and parameters.
inline void CheckFunction(ITypeInfo* table, int index, const MemberCase& m) {
  FUNCDESC* f = nullptr;
  if (FAILED(table->GetFuncDesc(index, &f))) {
    Check(false, "no function " + std::to_string(index), __LINE__);
    return;
  }
  const std::string label = "slot " + std::to_string(m.slot) + " " + m.name;
  CheckText(NameOf(table, f->memid), m.name, label + " name", __LINE__);
  Check(f->oVft == static_cast<SHORT>((6 + m.slot) * sizeof(void*)),
        label + " vtable offset " + std::to_string(f->oVft), __LINE__);
  Check(f->memid == m.dispid, label + " dispid " + Hex(f->memid), __LINE__);
  Check(f->invkind == m.kind, label + " kind " + std::to_string(f->invkind), __LINE__);
  Check(f->funckind == FUNC_PUREVIRTUAL, label + " funckind", __LINE__);
  Check((f->cParamsOpt == -1) == m.vararg, label + " vararg", __LINE__);
  CheckText(TypeText(table, f->elemdescFunc.tdesc), "HRESULT", label + " result", __LINE__);
  CheckText(Signature(table, *f), m.signature, label + " parameters", __LINE__);
  table->ReleaseFuncDesc(f);
}

// The modes of ex_client.cpp: clsOrbelinEx's type library and registration,
// and its object through its interfaces.
void ExTypeLibraryMode();
void ExObjectMode();

}  // namespace orbelin::test

#endif  // ORBELIN_TESTS_COM_CLIENT_CHECKS_HPP_
