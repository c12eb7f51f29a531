// The value model: constructing Values, arrays and collections, equality, and
// the checks that keep references and collections free of loops.
#include "orbelin/value.hpp"

#include <cstring>
#include <limits>
#include <unordered_set>

#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace orbelin {
namespace {

[[noreturn]] void Fail(std::int32_t number) { throw Error::FromNumber(number); }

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
  for (Value& e : data.elements) {
    e = e.Own();
    if (data.element_kind != kVariant && e.kind() != data.element_kind) Fail(kErrTypeMismatch);
  }
  const auto kind = static_cast<ValueKind>(kArray | data.element_kind);
  return Value(kind, std::make_shared<const ArrayData>(std::move(data)));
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
  for (const Value& v : items) items_.push_back(v.Own());
}

void Collection::Add(const Value& item) {
  Value own = item.Own();
  if (HoldsCollection(own, this)) Fail(kErrTypeMismatch);
  items_.push_back(std::move(own));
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
    default:
      return x.integer() == y.integer();
  }
}

}  // namespace orbelin
