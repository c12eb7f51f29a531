// The small amount of COM plumbing the server needs: an owning interface
// pointer, owning BSTR and VARIANT wrappers, and one template that gives a
// class reference counting and QueryInterface over a list of interfaces.
#ifndef ORBELIN_AUTOMATION_COM_COM_BASE_HPP_
#define ORBELIN_AUTOMATION_COM_COM_BASE_HPP_

#include <windows.h>

#include <oleauto.h>

#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace orbelin::com {

// Owns one reference to an interface.
template <class T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(std::nullptr_t) noexcept {}
  // Takes a new reference to p.
  explicit ComPtr(T* p) noexcept : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) noexcept : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~ComPtr() { Reset(); }

  // Adopts a reference the caller already holds.
  static ComPtr Attach(T* p) noexcept {
    ComPtr r;
    r.p_ = p;
    return r;
  }
  T* Detach() noexcept { return std::exchange(p_, nullptr); }
  void Reset() noexcept {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  // For out parameters: releases what is held and gives the slot.
  T** Put() noexcept {
    Reset();
    return &p_;
  }
  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }

  template <class U>
  ComPtr<U> As(REFIID iid) const noexcept {
    ComPtr<U> r;
    if (p_) p_->QueryInterface(iid, reinterpret_cast<void**>(r.Put()));
    return r;
  }

 private:
  T* p_ = nullptr;
};

// Owns a BSTR.
class Bstr {
 public:
  Bstr() noexcept = default;
  explicit Bstr(std::u16string_view text)
      : b_(SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()),
                             static_cast<UINT>(text.size()))) {}
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  Bstr(Bstr&& o) noexcept : b_(std::exchange(o.b_, nullptr)) {}
  ~Bstr() { SysFreeString(b_); }

  BSTR get() const noexcept { return b_; }
  BSTR Detach() noexcept { return std::exchange(b_, nullptr); }
  BSTR* Put() noexcept {
    SysFreeString(std::exchange(b_, nullptr));
    return &b_;
  }

 private:
  BSTR b_ = nullptr;
};

// The text of a BSTR; a null BSTR is the empty text. Embedded zeros are kept.
inline std::u16string_view TextOf(BSTR b) noexcept {
  return {reinterpret_cast<const char16_t*>(b ? b : L""), b ? SysStringLen(b) : 0u};
}

// Owns a VARIANT.
class Variant {
 public:
  Variant() noexcept { VariantInit(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;
  ~Variant() { VariantClear(&v_); }

  VARIANT* get() noexcept { return &v_; }
  const VARIANT* get() const noexcept { return &v_; }
  VARIANT* operator->() noexcept { return &v_; }
  // Moves the contents into *out, which must be cleared or uninitialised.
  void Detach(VARIANT* out) noexcept {
    *out = v_;
    VariantInit(&v_);
  }

 private:
  VARIANT v_;
};

// The number of COM objects of this module that are alive: every object made
// through ComObject counts, class factories included, so that the module is
// not unloaded under a client that still holds one. Each DLL that includes
// this header has its own count.
inline LONG g_module_objects = 0;

inline LONG ModuleObjectCount() noexcept {
  return InterlockedCompareExchange(&g_module_objects, 0, 0);
}

// Reference counting and QueryInterface for Derived, which implements each of
// Interfaces (the first one also answers IUnknown). Instances live on the heap,
// count in ModuleObjectCount and delete themselves at the last Release.
template <class Derived, class... Interfaces>
class ComObject : public Interfaces... {
 public:
  STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown) {
      *out = static_cast<First*>(this);
    } else {
      (TryInterface<Interfaces>(iid, out) || ...);
      if (!*out) *out = static_cast<Derived*>(this)->QueryExtra(iid);
    }
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs_); }
  STDMETHODIMP_(ULONG) Release() override {
    const ULONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete static_cast<Derived*>(this);
    return left;
  }

 protected:
  ComObject() noexcept { InterlockedIncrement(&g_module_objects); }
  virtual ~ComObject() { InterlockedDecrement(&g_module_objects); }
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;
  // Further interfaces a class answers (a base interface such as IDispatch of
  // a dual interface). nullptr by default.
  void* QueryExtra(REFIID) noexcept { return nullptr; }

 private:
  using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
  template <class I>
  bool TryInterface(REFIID iid, void** out) noexcept {
    if (iid != __uuidof(I)) return false;
    *out = static_cast<I*>(this);
    return true;
  }

  LONG refs_ = 1;
};

}  // namespace orbelin::com

#endif  // ORBELIN_AUTOMATION_COM_COM_BASE_HPP_
