// Rewrites a type library compiled by widl with a help string on every
// enumeration member, which widl cannot write ("inapplicable attribute
// helpstring for enum member"). A Windows program, run under wine at build
// time:
//   orbelin_typelib_help LIBRARY IN.tlb OUT.tlb
// LIBRARY names the library of the member table whose enumeration members'
// help texts are written. Everything else is copied from IN through
// ICreateTypeLib2; OUT is then read back and must describe exactly what IN
// does, member help strings aside, and every member must carry its text from
// the table. A difference fails the run with the lines that differ.
#include <windows.h>

#include <oleauto.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orbelin/internal/libraries.hpp"

namespace {

using orbelin::automation::EnumInfo;
using orbelin::automation::TypeLibraryInfo;

// Wine maps the Unix root to drive Z:.
std::wstring WindowsPath(const char* path) {
  std::wstring out = path[0] == '/' ? L"Z:" : L"";
  for (const char* p = path; *p; ++p) out.push_back(*p == '/' ? L'\\' : static_cast<wchar_t>(*p));
  return out;
}

std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; text && *text; ++text) out.push_back(*text < 0x80 ? static_cast<char>(*text) : '?');
  return out;
}

class Failure {
 public:
  explicit Failure(std::string what) : what_(std::move(what)) {}
  const std::string& what() const { return what_; }

 private:
  std::string what_;
};

void Check(HRESULT hr, const std::string& what) {
  if (FAILED(hr)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    throw Failure(what + " failed: " + code);
  }
}

template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(const Ptr&) = delete;
  Ptr& operator=(const Ptr&) = delete;
  ~Ptr() {
    if (p_) p_->Release();
  }
  T** Put() {
    if (p_) p_->Release();
    p_ = nullptr;
    return &p_;
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

struct Documentation {
  std::wstring name;
  std::wstring doc;
  DWORD context = 0;
};

Documentation Document(ITypeInfo* info, MEMBERID id) {
  BSTR name = nullptr, doc = nullptr;
  Documentation d;
  if (SUCCEEDED(info->GetDocumentation(id, &name, &doc, &d.context, nullptr))) {
    d.name = name ? name : L"";
    d.doc = doc ? doc : L"";
  }
  SysFreeString(name);
  SysFreeString(doc);
  return d;
}

// ---- Copying ---------------------------------------------------------------

// widl writes the default of a VARIANT parameter as a variant of type
// VT_VARIANT holding the number, which no variant can be and which
// oleaut32 cannot write back: it is read as the 32-bit number it holds.
VARIANT Default(const VARIANT& given) {
  VARIANT out = given;
  if (V_VT(&given) == VT_VARIANT) {
    V_VT(&out) = VT_I4;
    V_I4(&out) = given.lVal;
  }
  return out;
}

class Copier {
 public:
  Copier(ITypeLib* source, ICreateTypeLib2* target) : source_(source), target_(target) {}

  void Run(const TypeLibraryInfo& table) {
    TLIBATTR* attributes = nullptr;
    Check(source_->GetLibAttr(&attributes), "GetLibAttr");
    target_->SetGuid(attributes->guid);
    target_->SetLcid(attributes->lcid);
    target_->SetVersion(attributes->wMajorVerNum, attributes->wMinorVerNum);
    target_->SetLibFlags(attributes->wLibFlags);
    source_->ReleaseTLibAttr(attributes);
    BSTR name = nullptr, doc = nullptr;
    DWORD context = 0;
    Check(source_->GetDocumentation(-1, &name, &doc, &context, nullptr), "library documentation");
    target_->SetName(name);
    if (doc) target_->SetDocString(doc);
    target_->SetHelpContext(context);
    SysFreeString(name);
    SysFreeString(doc);

    const UINT count = source_->GetTypeInfoCount();
    for (UINT i = 0; i < count; ++i) Create(i);
    for (UINT i = 0; i < count; ++i) Fill(i, table);
    for (std::size_t i = 0; i < created_.size(); ++i) {
      TYPEATTR* a = nullptr;
      sources_[i]->GetTypeAttr(&a);
      if (a->typekind != TKIND_ENUM) Check(created_[i]->LayOut(), "LayOut");
      created_[i]->SetTypeFlags(a->wTypeFlags);
      sources_[i]->ReleaseTypeAttr(a);
    }
    Check(target_->SaveAllChanges(), "SaveAllChanges");
  }

  ~Copier() {
    for (ICreateTypeInfo* info : created_) info->Release();
    for (ITypeInfo* info : sources_) info->Release();
  }

 private:
  // The entry to copy: for a dual interface, its interface view, which is
  // what a created library holds (the dispatch view is derived from it).
  ITypeInfo* SourceEntry(UINT index) {
    ITypeInfo* info = nullptr;
    Check(source_->GetTypeInfo(index, &info), "GetTypeInfo");
    TYPEATTR* attributes = nullptr;
    info->GetTypeAttr(&attributes);
    const bool dual =
        attributes->typekind == TKIND_DISPATCH && (attributes->wTypeFlags & TYPEFLAG_FDUAL);
    info->ReleaseTypeAttr(attributes);
    if (dual) {
      HREFTYPE interface_view = 0;
      ITypeInfo* view = nullptr;
      Check(info->GetRefTypeOfImplType(-1, &interface_view), "interface view");
      Check(info->GetRefTypeInfo(interface_view, &view), "interface view");
      info->Release();
      info = view;
    }
    return info;
  }

  void Create(UINT index) {
    ITypeInfo* source = SourceEntry(index);
    sources_.push_back(source);
    TYPEATTR* a = nullptr;
    source->GetTypeAttr(&a);
    const Documentation d = Document(source, MEMBERID_NIL);
    ICreateTypeInfo* info = nullptr;
    Check(target_->CreateTypeInfo(const_cast<LPOLESTR>(d.name.c_str()), a->typekind, &info),
          "CreateTypeInfo " + Narrow(d.name.c_str()));
    created_.push_back(info);
    info->SetGuid(a->guid);
    info->SetTypeFlags(a->wTypeFlags);
    info->SetVersion(a->wMajorVerNum, a->wMinorVerNum);
    info->SetAlignment(a->cbAlignment);
    if (!d.doc.empty()) info->SetDocString(const_cast<LPOLESTR>(d.doc.c_str()));
    info->SetHelpContext(d.context);
    source->ReleaseTypeAttr(a);
  }

  // The reference in the entry being filled to what source's href names in
  // the entry it came from: an entry of this library becomes its copy,
  // another library's entry stays that library's.
  HREFTYPE Reference(ITypeInfo* source, HREFTYPE href, ICreateTypeInfo* target) {
    Ptr<ITypeInfo> referred;
    Check(source->GetRefTypeInfo(href, referred.Put()), "GetRefTypeInfo");
    Ptr<ITypeLib> library;
    UINT index = 0;
    Check(referred->GetContainingTypeLib(library.Put(), &index), "GetContainingTypeLib");
    TLIBATTR* mine = nullptr;
    TLIBATTR* theirs = nullptr;
    source_->GetLibAttr(&mine);
    library->GetLibAttr(&theirs);
    const bool same = IsEqualGUID(mine->guid, theirs->guid);
    source_->ReleaseTLibAttr(mine);
    library->ReleaseTLibAttr(theirs);
    ITypeInfo* to_add = referred.get();
    Ptr<ITypeInfo> copy;
    if (same) {
      Check(created_.at(index)->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(copy.Put())),
            "ITypeInfo of a created entry");
      to_add = copy.get();
    }
    HREFTYPE result = 0;
    Check(target->AddRefTypeInfo(to_add, &result), "AddRefTypeInfo");
    return result;
  }

  // A deep copy of a type description with its references remapped; the
  // storage lives in types_ until the entry is laid out.
  TYPEDESC CopyType(const TYPEDESC& type, ITypeInfo* source, ICreateTypeInfo* target) {
    TYPEDESC out = type;
    if (type.vt == VT_PTR || type.vt == VT_SAFEARRAY) {
      types_.push_back(std::make_unique<TYPEDESC>(CopyType(*type.lptdesc, source, target)));
      out.lptdesc = types_.back().get();
    } else if (type.vt == VT_USERDEFINED) {
      out.hreftype = Reference(source, type.hreftype, target);
    }
    return out;
  }

  void Fill(UINT index, const TypeLibraryInfo& table) {
    ITypeInfo* source = sources_[index];
    ICreateTypeInfo* target = created_[index];
    Ptr<ICreateTypeInfo2> target2;
    Check(target->QueryInterface(IID_ICreateTypeInfo2, reinterpret_cast<void**>(target2.Put())),
          "ICreateTypeInfo2");
    TYPEATTR* a = nullptr;
    source->GetTypeAttr(&a);
    const std::wstring type_name = Document(source, MEMBERID_NIL).name;
    const EnumInfo* enumeration = nullptr;
    for (const EnumInfo& e : table.enums) {
      if (Wide(e.name) == type_name) enumeration = &e;
    }
    if (a->typekind == TKIND_ENUM && enumeration == nullptr)
      throw Failure("the member table has no enumeration " + Narrow(type_name.c_str()));

    for (UINT j = 0; j < a->cImplTypes; ++j) {
      HREFTYPE href = 0;
      INT flags = 0;
      Check(source->GetRefTypeOfImplType(j, &href), "GetRefTypeOfImplType");
      Check(target->AddImplType(j, Reference(source, href, target)), "AddImplType");
      // Only a class's implemented interfaces have flags.
      if (a->typekind == TKIND_COCLASS) {
        source->GetImplTypeFlags(j, &flags);
        Check(target->SetImplTypeFlags(j, flags), "SetImplTypeFlags");
      }
    }
    for (UINT v = 0; v < a->cVars; ++v) {
      VARDESC* var = nullptr;
      Check(source->GetVarDesc(v, &var), "GetVarDesc");
      VARDESC copy = *var;
      copy.elemdescVar.tdesc = CopyType(var->elemdescVar.tdesc, source, target);
      Check(target->AddVarDesc(v, &copy), "AddVarDesc");
      const Documentation d = Document(source, var->memid);
      target->SetVarName(v, const_cast<LPOLESTR>(d.name.c_str()));
      std::wstring help = d.doc;
      if (enumeration != nullptr) {
        for (const auto& m : enumeration->members) {
          if (Wide(m.name) == d.name) help = Wide(m.help);
        }
        if (help.empty()) throw Failure("no help text for " + Narrow(d.name.c_str()));
      }
      if (!help.empty()) target->SetVarDocString(v, const_cast<LPOLESTR>(help.c_str()));
      source->ReleaseVarDesc(var);
    }
    for (UINT f = 0; f < a->cFuncs; ++f) {
      FUNCDESC* func = nullptr;
      Check(source->GetFuncDesc(f, &func), "GetFuncDesc");
      FUNCDESC copy = *func;
      copy.elemdescFunc.tdesc = CopyType(func->elemdescFunc.tdesc, source, target);
      std::vector<ELEMDESC> params(func->lprgelemdescParam,
                                   func->lprgelemdescParam + func->cParams);
      std::vector<PARAMDESCEX> defaults(params.size());
      for (std::size_t p = 0; p < params.size(); ++p) {
        params[p].tdesc = CopyType(params[p].tdesc, source, target);
        PARAMDESCEX* given = params[p].paramdesc.pparamdescex;
        if ((params[p].paramdesc.wParamFlags & PARAMFLAG_FHASDEFAULT) && given) {
          defaults[p] = *given;
          defaults[p].varDefaultValue = Default(given->varDefaultValue);
          params[p].paramdesc.pparamdescex = &defaults[p];
        }
      }
      copy.lprgelemdescParam = params.empty() ? nullptr : params.data();
      Check(target->AddFuncDesc(f, &copy), "AddFuncDesc");
      std::vector<BSTR> names(func->cParams + 1);
      UINT got = 0;
      Check(source->GetNames(func->memid, names.data(), static_cast<UINT>(names.size()), &got),
            "GetNames");
      // A property put names no parameter of its own.
      const UINT named = func->invkind == INVOKE_PROPERTYPUT ? 1 : got;
      Check(target->SetFuncAndParamNames(f, names.data(), named), "SetFuncAndParamNames");
      for (UINT n = 0; n < got; ++n) SysFreeString(names[n]);
      const Documentation d = Document(source, func->memid);
      if (!d.doc.empty()) target->SetFuncDocString(f, const_cast<LPOLESTR>(d.doc.c_str()));
      target->SetFuncHelpContext(f, d.context);
      source->ReleaseFuncDesc(func);
    }
    source->ReleaseTypeAttr(a);
  }

  ITypeLib* source_;
  ICreateTypeLib2* target_;
  std::vector<ITypeInfo*> sources_;
  std::vector<ICreateTypeInfo*> created_;
  std::vector<std::unique_ptr<TYPEDESC>> types_;
};

// ---- Comparing -------------------------------------------------------------

std::string TypeText(ITypeInfo* info, const TYPEDESC& type) {
  if (type.vt == VT_PTR) return TypeText(info, *type.lptdesc) + "*";
  if (type.vt == VT_SAFEARRAY) return "SAFEARRAY(" + TypeText(info, *type.lptdesc) + ")";
  if (type.vt == VT_USERDEFINED) {
    Ptr<ITypeInfo> referred;
    if (FAILED(info->GetRefTypeInfo(type.hreftype, referred.Put()))) return "<unresolved>";
    Ptr<ITypeLib> library;
    UINT index = 0;
    referred->GetContainingTypeLib(library.Put(), &index);
    BSTR library_name = nullptr;
    library->GetDocumentation(-1, &library_name, nullptr, nullptr, nullptr);
    std::string text =
        Narrow(library_name) + "." + Narrow(Document(referred.get(), -1).name.c_str());
    SysFreeString(library_name);
    return text;
  }
  return "vt" + std::to_string(type.vt);
}

std::string VariantText(const VARIANT* given) {
  if (given == nullptr) return "-";
  const VARIANT normal = Default(*given);
  const VARIANT* v = &normal;
  VARIANT text;
  VariantInit(&text);
  std::string out = "vt" + std::to_string(V_VT(v)) + ":";
  if (SUCCEEDED(VariantChangeType(&text, const_cast<VARIANT*>(v), 0, VT_BSTR)))
    out += Narrow(V_BSTR(&text));
  VariantClear(&text);
  return out;
}

// One line for every fact a client can read of an entry; members' help
// strings of enumerations go on lines of their own, marked "help". Left out:
// an enumeration's instance size, which wine's writer sets to a pointer's
// size on 64-bit Windows (widl writes 4); clients read the members as VT_I4
// constants and pass a parameter of the type as VT_I4 whatever it says.
void Describe(ITypeInfo* info, std::ostringstream& out, const std::string& prefix) {
  TYPEATTR* a = nullptr;
  info->GetTypeAttr(&a);
  const Documentation d = Document(info, MEMBERID_NIL);
  wchar_t guid[40];
  StringFromGUID2(a->guid, guid, 40);
  out << prefix << Narrow(d.name.c_str()) << " kind=" << a->typekind << " guid=" << Narrow(guid)
      << " flags=" << a->wTypeFlags << " version=" << a->wMajorVerNum << "." << a->wMinorVerNum
      << " funcs=" << a->cFuncs << " vars=" << a->cVars << " impl=" << a->cImplTypes
      << " vft=" << a->cbSizeVft << " size="
      << (a->typekind == TKIND_ENUM ? std::string("-") : std::to_string(a->cbSizeInstance))
      << " align=" << a->cbAlignment << " doc=" << Narrow(d.doc.c_str()) << " context=" << d.context
      << "\n";
  // The dispatch view of a dual interface derives from IDispatch by
  // definition, whatever the compiler records; its interface view below names
  // the real base.
  const bool dual = a->typekind == TKIND_DISPATCH && (a->wTypeFlags & TYPEFLAG_FDUAL);
  for (UINT j = 0; j < a->cImplTypes && !dual; ++j) {
    HREFTYPE href = 0;
    INT flags = 0;
    info->GetRefTypeOfImplType(j, &href);
    info->GetImplTypeFlags(j, &flags);
    TYPEDESC t{};
    t.vt = VT_USERDEFINED;
    t.hreftype = href;
    out << prefix << "  implements " << TypeText(info, t) << " flags=" << flags << "\n";
  }
  for (UINT v = 0; v < a->cVars; ++v) {
    VARDESC* var = nullptr;
    if (FAILED(info->GetVarDesc(v, &var))) {
      out << prefix << "  var " << v << " unreadable\n";
      continue;
    }
    const Documentation vd = Document(info, var->memid);
    out << prefix << "  var " << Narrow(vd.name.c_str()) << " id=" << var->memid
        << " kind=" << var->varkind << " flags=" << var->wVarFlags
        << " type=" << TypeText(info, var->elemdescVar.tdesc)
        << " value=" << (var->varkind == VAR_CONST ? VariantText(var->lpvarValue) : "-") << "\n";
    out << prefix << "  help " << Narrow(vd.name.c_str()) << " " << Narrow(vd.doc.c_str()) << "\n";
    info->ReleaseVarDesc(var);
  }
  for (UINT f = 0; f < a->cFuncs; ++f) {
    FUNCDESC* func = nullptr;
    if (FAILED(info->GetFuncDesc(f, &func))) {
      out << prefix << "  func " << f << " unreadable\n";
      continue;
    }
    BSTR names[32] = {};
    UINT got = 0;
    info->GetNames(func->memid, names, 32, &got);
    const Documentation fd = Document(info, func->memid);
    out << prefix << "  func " << Narrow(names[0]) << " id=" << func->memid
        << " invoke=" << func->invkind << " kind=" << func->funckind << " call=" << func->callconv
        << " vft=" << func->oVft << " flags=" << func->wFuncFlags
        << " optional=" << func->cParamsOpt
        << " returns=" << TypeText(info, func->elemdescFunc.tdesc)
        << " doc=" << Narrow(fd.doc.c_str()) << "\n";
    for (SHORT p = 0; p < func->cParams; ++p) {
      const ELEMDESC& e = func->lprgelemdescParam[p];
      const USHORT flags = e.paramdesc.wParamFlags;
      out << prefix << "    param " << (static_cast<UINT>(p + 1) < got ? Narrow(names[p + 1]) : "")
          << " type=" << TypeText(info, e.tdesc) << " flags=" << flags << " default="
          << ((flags & PARAMFLAG_FHASDEFAULT) && e.paramdesc.pparamdescex
                  ? VariantText(&e.paramdesc.pparamdescex->varDefaultValue)
                  : "-")
          << "\n";
    }
    for (UINT n = 0; n < got; ++n) SysFreeString(names[n]);
    info->ReleaseFuncDesc(func);
  }
  info->ReleaseTypeAttr(a);
  if (dual) {
    HREFTYPE href = 0;
    Ptr<ITypeInfo> view;
    if (SUCCEEDED(info->GetRefTypeOfImplType(-1, &href)) &&
        SUCCEEDED(info->GetRefTypeInfo(href, view.Put()))) {
      Describe(view.get(), out, prefix + "  interface view: ");
    }
  }
}

std::string Describe(ITypeLib* library) {
  std::ostringstream out;
  TLIBATTR* a = nullptr;
  library->GetLibAttr(&a);
  wchar_t guid[40];
  StringFromGUID2(a->guid, guid, 40);
  BSTR name = nullptr, doc = nullptr;
  DWORD context = 0;
  library->GetDocumentation(-1, &name, &doc, &context, nullptr);
  out << "library " << Narrow(name) << " guid=" << Narrow(guid) << " version=" << a->wMajorVerNum
      << "." << a->wMinorVerNum << " lcid=" << a->lcid << " syskind=" << a->syskind
      << " flags=" << a->wLibFlags << " doc=" << Narrow(doc) << " context=" << context << "\n";
  SysFreeString(name);
  SysFreeString(doc);
  library->ReleaseTLibAttr(a);
  for (UINT i = 0; i < library->GetTypeInfoCount(); ++i) {
    Ptr<ITypeInfo> info;
    library->GetTypeInfo(i, info.Put());
    Describe(info.get(), out, "");
  }
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool IsHelpLine(const std::string& line) { return line.find("  help ") != std::string::npos; }

// Every line of the copy must be the original's, except the members' help
// lines, which must hold the table's texts.
int Compare(const std::string& original, const std::string& copy, const TypeLibraryInfo& table) {
  const std::vector<std::string> a = Lines(original);
  const std::vector<std::string> b = Lines(copy);
  int differences = 0;
  if (a.size() != b.size()) {
    std::fprintf(stderr, "%zu lines described in the original, %zu in the copy\n", a.size(),
                 b.size());
    ++differences;
  }
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (IsHelpLine(a[i]) && IsHelpLine(b[i])) continue;
    if (a[i] != b[i]) {
      std::fprintf(stderr, "original: %s\ncopy:     %s\n", a[i].c_str(), b[i].c_str());
      ++differences;
    }
  }
  std::map<std::string, std::string> help;
  for (const EnumInfo& e : table.enums) {
    for (const auto& m : e.members) {
      const std::wstring name = Wide(m.name), text = Wide(m.help);
      help[Narrow(name.c_str())] = Narrow(text.c_str());
    }
  }
  std::size_t checked = 0;
  for (const std::string& line : b) {
    const std::size_t at = line.find("  help ");
    if (at == std::string::npos) continue;
    const std::string rest = line.substr(at + 7);
    const std::string name = rest.substr(0, rest.find(' '));
    const std::string text = rest.substr(name.size() + 1);
    if (help.count(name) == 0 || help[name] != text) {
      std::fprintf(stderr, "member %s has help \"%s\", want \"%s\"\n", name.c_str(), text.c_str(),
                   help.count(name) ? help[name].c_str() : "(not in the table)");
      ++differences;
    }
    ++checked;
  }
  if (checked != help.size()) {
    std::fprintf(stderr, "%zu members with help lines, %zu in the table\n", checked, help.size());
    ++differences;
  }
  return differences;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: orbelin_typelib_help LIBRARY IN.tlb OUT.tlb\n");
    return 2;
  }
  const std::string name = argv[1];
  const TypeLibraryInfo* table =
      orbelin::automation::FindLibrary(std::u16string(name.begin(), name.end()));
  if (table == nullptr) {
    std::fprintf(stderr, "orbelin_typelib_help: no type library named %s\n", argv[1]);
    return 2;
  }
  CoInitialize(nullptr);
  int status = 0;
  try {
    const std::wstring in = WindowsPath(argv[2]), out = WindowsPath(argv[3]);
    Ptr<ITypeLib> source;
    Check(LoadTypeLibEx(in.c_str(), REGKIND_NONE, source.Put()), "loading " + std::string(argv[2]));
    TLIBATTR* attributes = nullptr;
    source->GetLibAttr(&attributes);
    const SYSKIND syskind = attributes->syskind;
    source->ReleaseTLibAttr(attributes);
    DeleteFileW(out.c_str());
    {
      Ptr<ICreateTypeLib2> target;
      Check(CreateTypeLib2(syskind, out.c_str(), target.Put()), "CreateTypeLib2");
      Copier(source.get(), target.get()).Run(*table);
    }
    Ptr<ITypeLib> copy;
    Check(LoadTypeLibEx(out.c_str(), REGKIND_NONE, copy.Put()),
          "reading back " + std::string(argv[3]));
    if (Compare(Describe(source.get()), Describe(copy.get()), *table) != 0) {
      std::fprintf(stderr, "orbelin_typelib_help: %s does not describe what %s does\n", argv[3],
                   argv[2]);
      status = 1;
    }
  } catch (const Failure& f) {
    std::fprintf(stderr, "orbelin_typelib_help: %s\n", f.what().c_str());
    status = 1;
  }
  CoUninitialize();
  return status;
}
