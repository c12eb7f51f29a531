// The value model: constructing Values, arrays and collections, equality, the
// checks that keep references and collections free of loops, and the bound on
// nesting that keeps every walk through them, destruction included, shallow.
#include "orbelin/value.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_set>

#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace orbelin {

// What the model needs of Values and collections that the public interface
// does not show: the nesting of what a Value holds and the release of nests
// whose last reference goes away.
struct detail::ValueInternals {
  // The array storage: the public contents and their nesting. It is made
  // non-const, so that its last owner may take its elements apart.
  struct StoredArray final : ArrayData {
    StoredArray(ArrayData&& data, int levels) : ArrayData(std::move(data)), nesting(levels) {}
    StoredArray(const StoredArray&) = delete;
    StoredArray& operator=(const StoredArray&) = delete;
    ~StoredArray() { Release(elements); }
    int nesting;
  };

  // The levels of arrays and collections in v: 0 for anything else.
  static int NestingOf(const Value& v) noexcept {
    const Value& d = v.deref();
    if (d.is_array()) return static_cast<const StoredArray&>(d.array()).nesting;
    const ValueKind kind = d.kind();
    if (kind != kObject && kind != kDataObject && kind != kRecord) return 0;
    const Object* object = d.object().get();
    const Collection* c = object ? object->AsCollection() : nullptr;
    return c ? c->nesting_ : 0;
  }

  // The items of the array or collection that v holds the last reference to,
  // or nullptr.
  static std::vector<Value>* SoleOwnedItems(Value& v) noexcept {
    if (auto* array = std::get_if<std::shared_ptr<const ArrayData>>(&v.data_)) {
      if (array->use_count() != 1) return nullptr;
      const auto* stored = static_cast<const StoredArray*>(array->get());
      return &const_cast<StoredArray*>(stored)->elements;
    }
    if (auto* object = std::get_if<std::shared_ptr<Object>>(&v.data_)) {
      if (!*object || object->use_count() != 1) return nullptr;
      const Collection* c = (*object)->AsCollection();
      return c ? &const_cast<Collection*>(c)->items_ : nullptr;
    }
    return nullptr;
  }

  // Destroys items: arrays and collections held only there are emptied into
  // one list first, so that destroying a nest of any depth never recurses
  // through it.
  static void Release(std::vector<Value>& items) noexcept {
    const auto nested = [](Value& v) {
      const std::vector<Value>* inner = SoleOwnedItems(v);
      return inner != nullptr && !inner->empty();
    };
    if (std::none_of(items.begin(), items.end(), nested)) return;
    std::vector<Value> pending = std::move(items);
    while (!pending.empty()) {
      Value v = std::move(pending.back());
      pending.pop_back();
      std::vector<Value>* inner = SoleOwnedItems(v);
      if (inner == nullptr || inner->empty()) continue;
      try {
        const std::size_t needed = pending.size() + inner->size();
        if (needed > pending.capacity()) pending.reserve(std::max(needed, 2 * pending.capacity()));
      } catch (const std::bad_alloc&) {
        continue;  // v then releases its own items, a level deeper
      }
      for (Value& item : *inner) pending.push_back(std::move(item));
      inner->clear();
    }
  }
};

namespace {

using detail::ValueInternals;

[[noreturn]] void Fail(std::int32_t number) { throw Error::FromNumber(number); }

// The nesting of a container holding items of the given deepest nesting.
int ContainerNesting(int deepest_item) {
  if (deepest_item >= kMaxValueNesting) Fail(kErrOutOfStackSpace);
  return deepest_item + 1;
}

// True when v is target, or holds it through the collections and arrays it
// holds. Every object and array is visited once, so shared parts cost nothing
// more.
bool HoldsCollection(const Value& v, const Collection* target) {
  std::vector<const Value*> pending = {&v.deref()};
  std::unordered_set<const void*> seen;
  while (!pending.empty()) {
    const Value& item = pending.back()->deref();
    pending.pop_back();
    if (item.is_array()) {
      const ArrayData& a = item.array();
      if (!seen.insert(&a).second) continue;
      for (const Value& e : a.elements) pending.push_back(&e);
      continue;
    }
    const ValueKind kind = item.kind();
    if (kind != kObject && kind != kDataObject && kind != kRecord) continue;
    const Object* object = item.object().get();
    const Collection* c = object ? object->AsCollection() : nullptr;
    if (c == nullptr || !seen.insert(c).second) continue;
    if (c == target) return true;
    for (const Value& e : *c) pending.push_back(&e);
  }
  return false;
}

}  // namespace

// ---- Construction ----------------------------------------------------------

Value::Value(const char16_t* text) : kind_(kText), data_(std::u16string(text)) {}
Value::Value(std::u16string text) noexcept : kind_(kText), data_(std::move(text)) {}
Value::Value(std::u16string_view text) : kind_(kText), data_(std::u16string(text)) {}
Value::Value(const char* utf8) : Value(std::string_view(utf8)) {}
Value::Value(std::string_view utf8) : kind_(kText), data_(FromUtf8Strict(utf8)) {}

Value Value::Null() noexcept { return Value(kNull, std::monostate{}); }
Value Value::Missing() noexcept { return ErrorCode(kParamNotFound); }
Value Value::ErrorCode(std::int32_t code) noexcept { return Value(kErrorCode, std::int64_t{code}); }
Value Value::Single(float f) noexcept { return Value(kSingle, static_cast<double>(f)); }
Value Value::Byte(std::uint8_t b) noexcept { return Value(kByte, std::int64_t{b}); }
Value Value::IntPtr(std::int64_t i) noexcept { return Value(kIntPtr, i); }
Value Value::CurrencyUnits(std::int64_t units) noexcept { return Value(kCurrency, units); }
Value Value::Date(double days) noexcept { return Value(kDate, days); }
Value Value::FromDecimal(const Decimal& d) noexcept { return Value(kDecimal, d); }

Value Value::Nothing() noexcept { return Value(kObject, std::shared_ptr<Object>()); }
Value Value::ObjectRef(std::shared_ptr<Object> object) noexcept {
  return Value(kObject, std::move(object));
}
Value Value::NewCollection(std::initializer_list<Value> items) {
  return ObjectRef(std::make_shared<Collection>(items));
}
Value Value::Record(std::shared_ptr<Object> payload) noexcept {
  return Value(kRecord, std::move(payload));
}
Value Value::DataObject(std::shared_ptr<Object> payload) noexcept {
  return Value(kDataObject, std::move(payload));
}

std::size_t ElementCount(std::span<const ArrayBound> bounds) {
  if (bounds.empty()) return 0;
  // An empty dimension leaves nothing, however long the others claim to be.
  for (const ArrayBound& b : bounds) {
    if (b.length() == 0) return 0;
  }
  // In 64 bits: a length reaches 2^32, which a 32-bit size_t cannot hold.
  const std::uint64_t limit = std::vector<Value>().max_size();
  std::uint64_t count = 1;
  for (const ArrayBound& b : bounds) {
    const auto length = static_cast<std::uint64_t>(b.length());
    if (count > limit / length) Fail(kErrOverflow);
    count *= length;
  }
  return static_cast<std::size_t>(count);
}

Value Value::Array(std::vector<Value> items, std::int32_t lower) {
  return TypedArray(kVariant, std::move(items), lower);
}

Value Value::TypedArray(ValueKind element_kind, std::vector<Value> items, std::int32_t lower) {
  ArrayData data;
  data.element_kind = element_kind;
  const std::int64_t upper = std::int64_t{lower} + static_cast<std::int64_t>(items.size()) - 1;
  if (upper > std::numeric_limits<std::int32_t>::max()) Fail(kErrOverflow);
  data.bounds.push_back({lower, static_cast<std::int32_t>(upper)});
  data.elements = std::move(items);
  return FromArray(std::move(data));
}

Value Value::UnsizedArray(ValueKind element_kind) {
  ArrayData data;
  data.element_kind = element_kind;
  return FromArray(std::move(data));
}

Value Value::FromArray(ArrayData data) {
  if (ElementCount(data.bounds) != data.elements.size()) Fail(kErrSubscriptOutOfRange);
  int deepest = 0;
  for (Value& e : data.elements) {
    e = e.Own();
    if (data.element_kind != kVariant && e.kind() != data.element_kind) Fail(kErrTypeMismatch);
    deepest = std::max(deepest, ValueInternals::NestingOf(e));
  }
  const int nesting = ContainerNesting(deepest);
  const auto kind = static_cast<ValueKind>(kArray | data.element_kind);
  return Value(kind, std::shared_ptr<const ArrayData>(
                         std::make_shared<ValueInternals::StoredArray>(std::move(data), nesting)));
}

Value Value::Ref(Value& target) noexcept { return Value(kEmpty, &target); }

void Value::CheckNoLoop(const Value& other) const {
  // References only ever point at Values made before them, so the chain ends;
  // it must not pass through this Value, which is about to point into it.
  // (Assigning a reference to itself keeps it as it is.)
  for (const Value* v = std::get<Value*>(other.data_); v != nullptr;) {
    if (v == this) Fail(kErrTypeMismatch);
    const auto* next = std::get_if<Value*>(&v->data_);
    v = next ? *next : nullptr;
  }
}

// ---- Access -----------------------------------------------------------------

const Collection* Value::collection() const noexcept {
  if (kind() != kObject) return nullptr;
  const auto& object = this->object();
  return object ? object->AsCollection() : nullptr;
}

Collection::Collection(std::initializer_list<Value> items) {
  items_.reserve(items.size());
  int deepest = 0;
  for (const Value& v : items) {
    items_.push_back(v.Own());
    deepest = std::max(deepest, ValueInternals::NestingOf(v));
  }
  nesting_ = ContainerNesting(deepest);
}

Collection::~Collection() { ValueInternals::Release(items_); }

void Collection::Add(const Value& item) {
  Value own = item.Own();
  if (HoldsCollection(own, this)) Fail(kErrTypeMismatch);
  const int nesting = std::max(nesting_, ContainerNesting(ValueInternals::NestingOf(own)));
  items_.push_back(std::move(own));
  nesting_ = nesting;
}

bool operator==(const Value& a, const Value& b) noexcept {
  const Value& x = a.deref();
  const Value& y = b.deref();
  if (x.kind() != y.kind()) return false;
  if (x.is_array()) {
    const ArrayData& p = x.array();
    const ArrayData& q = y.array();
    if (&p == &q) return true;
    if (p.bounds.size() != q.bounds.size() || p.elements.size() != q.elements.size()) return false;
    for (std::size_t i = 0; i < p.bounds.size(); ++i) {
      if (p.bounds[i].lower != q.bounds[i].lower || p.bounds[i].upper != q.bounds[i].upper) {
        return false;
      }
    }
    for (std::size_t i = 0; i < p.elements.size(); ++i) {
      if (!(p.elements[i] == q.elements[i])) return false;
    }
    return true;
  }
  switch (x.kind()) {
    case kEmpty:
    case kNull:
      return true;
    case kSingle:
    case kDouble:
    case kDate: {
      // Bitwise, so that a NaN equals itself: equality here means "the same Value".
      double p = x.real(), q = y.real();
      return std::memcmp(&p, &q, sizeof p) == 0;
    }
    case kText:
      return x.text() == y.text();
    case kDecimal: {
      const Decimal &p = x.decimal(), &q = y.decimal();
      return p.hi == q.hi && p.lo == q.lo && p.scale == q.scale && p.negative == q.negative;
    }
    case kObject:
    case kDataObject:
    case kRecord:
      return x.object() == y.object();
    case kBoolean:
      return x.boolean() == y.boolean();
    case kCurrency:
      return x.currency_units() == y.currency_units();
    case kErrorCode:
      return x.error_code() == y.error_code();
    default:
      return x.integer() == y.integer();
  }
}

void Value::ThrowWrongKind() { Fail(kErrTypeMismatch); }

}  // namespace orbelin
