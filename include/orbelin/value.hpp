// Value: the tagged value in which automation passes every variant argument.
//
//   Value(u"Paris")          text            kind() == kText
//   Value(42)                32-bit integer  kind() == kInt32
//   Value::Null()            null            kind() == kNull
//   Value::Array({1, u"a"})  array of Values kind() == kArray + kVariant (8204)
//
// Kinds are numbered as the variant types of OLE Automation. A Value may also
// be a reference to another Value (Value::Ref); kind() and every accessor look
// through the reference. Copying a reference copies the reference; Own()
// gives a Value that no longer refers to anything.
#ifndef ORBELIN_VALUE_HPP_
#define ORBELIN_VALUE_HPP_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace orbelin {

enum ValueKind : std::int32_t {
  kEmpty = 0,
  kNull = 1,
  kInt16 = 2,
  kInt32 = 3,
  kSingle = 4,
  kDouble = 5,
  kCurrency = 6,
  kDate = 7,
  kText = 8,
  kObject = 9,      // object reference: null, a collection, or any other object
  kErrorCode = 10,  // an omitted optional argument is kErrorCode holding kParamNotFound
  kBoolean = 11,
  kVariant = 12,     // only as the element kind of an array of Values
  kDataObject = 13,  // an object reached only through its basic interface
  kDecimal = 14,
  kByte = 17,
  kIntPtr = 22,   // machine-size signed integer
  kRecord = 36,   // user-defined record
  kArray = 8192,  // flag added to the element kind
};

// The error code an omitted optional argument carries (DISP_E_PARAMNOTFOUND).
inline constexpr std::int32_t kParamNotFound = static_cast<std::int32_t>(0x80020004u);

class Value;
class Collection;

// Any object a Value can refer to. Collections answer AsCollection(); other
// objects are opaque to the builder.
class Object {
 public:
  virtual ~Object() = default;
  virtual const Collection* AsCollection() const noexcept { return nullptr; }
};

// A 96-bit decimal: magnitude / 10^scale, scale 0 to 28.
struct Decimal {
  std::uint32_t hi = 0;  // bits 64..95 of the magnitude
  std::uint64_t lo = 0;  // bits 0..63 of the magnitude
  std::uint8_t scale = 0;
  bool negative = false;
};

// One dimension of an array, with 32-bit inclusive bounds. An empty dimension
// has upper == lower - 1.
struct ArrayBound {
  std::int32_t lower = 0;
  std::int32_t upper = -1;
  std::int64_t length() const noexcept {
    return upper >= lower ? std::int64_t{upper} - lower + 1 : 0;
  }
};

// The contents of an array Value: an element kind, zero or more dimensions
// (none for an array that was never sized) and the elements in row-major order,
// each a Value of the element kind (any kind for an array of Values).
struct ArrayData {
  ValueKind element_kind = kVariant;
  std::vector<ArrayBound> bounds;
  std::vector<Value> elements;
};

class Value {
 public:
  Value() noexcept = default;  // empty
  Value(bool b) noexcept;
  Value(std::int16_t i) noexcept;
  Value(std::int32_t i) noexcept;
  Value(double d) noexcept;
  Value(const char16_t* text);
  Value(std::u16string text) noexcept;
  Value(const char*) = delete;  // would silently become a Boolean

  static Value Null() noexcept;
  static Value Missing() noexcept;  // an omitted optional argument
  static Value ErrorCode(std::int32_t code) noexcept;
  static Value Single(float f) noexcept;
  static Value Byte(std::uint8_t b) noexcept;
  static Value IntPtr(std::int64_t i) noexcept;
  // Currency in units of 1/10000: CurrencyUnits(15000) is 1.5.
  static Value CurrencyUnits(std::int64_t units) noexcept;
  // An automation date: days since 1899-12-30, the fraction being the time.
  static Value Date(double days) noexcept;
  static Value FromDecimal(const Decimal& d) noexcept;
  // A date from its parts (proleptic Gregorian calendar).
  static Value DateFromParts(int year, int month, int day, int hour = 0, int minute = 0,
                             int second = 0);

  static Value Nothing() noexcept;  // the null object reference
  static Value ObjectRef(std::shared_ptr<Object> object) noexcept;
  static Value NewCollection(std::initializer_list<Value> items = {});
  static Value Record(std::shared_ptr<Object> payload = nullptr) noexcept;
  static Value DataObject(std::shared_ptr<Object> payload = nullptr) noexcept;

  // A one-dimensional array of Values (kind 8204) with the given lower bound.
  static Value Array(std::vector<Value> items, std::int32_t lower = 0);
  // A one-dimensional array of a fixed element kind (kText gives 8200). Each
  // item must be of that kind.
  static Value TypedArray(ValueKind element_kind, std::vector<Value> items, std::int32_t lower = 0);
  // An array that was never sized: no dimensions at all.
  static Value UnsizedArray(ValueKind element_kind = kVariant);
  // Any array: every element must be of element_kind (any kind for kVariant),
  // and there must be as many elements as the bounds describe.
  static Value FromArray(ArrayData data);

  // A reference to target, which must outlive the reference.
  static Value Ref(Value& target) noexcept;

  // The kind of what the Value holds, looking through references.
  ValueKind kind() const noexcept;
  bool is_array() const noexcept { return (kind() & kArray) != 0; }
  bool is_ref() const noexcept { return std::holds_alternative<Value*>(data_); }

  // What a reference finally refers to; *this for any other Value.
  const Value& deref() const noexcept;
  Value& deref() noexcept;
  // A Value of the same kind and payload that refers to nothing.
  Value Own() const { return deref(); }

  // Payload accessors; each needs the matching kind (a wrong one ends the program).
  bool boolean() const noexcept;                           // kBoolean
  std::int64_t integer() const noexcept;                   // kInt16, kInt32, kByte, kIntPtr
  double real() const noexcept;                            // kSingle, kDouble, kDate (days)
  std::int64_t currency_units() const noexcept;            // kCurrency
  std::int32_t error_code() const noexcept;                // kErrorCode
  const Decimal& decimal() const noexcept;                 // kDecimal
  const std::u16string& text() const noexcept;             // kText
  const std::shared_ptr<Object>& object() const noexcept;  // kObject, kDataObject, kRecord
  const ArrayData& array() const noexcept;                 // any array kind

  // The collection an object reference refers to, or nullptr.
  const Collection* collection() const noexcept;

 private:
  using Payload =
      std::variant<std::monostate, std::int64_t, double, std::u16string, std::shared_ptr<Object>,
                   std::shared_ptr<const ArrayData>, Decimal, Value*>;
  Value(ValueKind kind, Payload data) noexcept : kind_(kind), data_(std::move(data)) {}

  ValueKind kind_ = kEmpty;
  Payload data_;
};

// The accessors are called for every argument of every call, so they are
// defined here where the compiler can inline them.
inline const Value& Value::deref() const noexcept {
  const Value* v = this;
  while (const auto* p = std::get_if<Value*>(&v->data_)) v = *p;
  return *v;
}
inline Value& Value::deref() noexcept {
  Value* v = this;
  while (auto* p = std::get_if<Value*>(&v->data_)) v = *p;
  return *v;
}
inline ValueKind Value::kind() const noexcept { return deref().kind_; }

inline bool Value::boolean() const noexcept { return std::get<std::int64_t>(deref().data_) != 0; }
inline std::int64_t Value::integer() const noexcept {
  return std::get<std::int64_t>(deref().data_);
}
inline double Value::real() const noexcept { return std::get<double>(deref().data_); }
inline std::int64_t Value::currency_units() const noexcept {
  return std::get<std::int64_t>(deref().data_);
}
inline std::int32_t Value::error_code() const noexcept {
  return static_cast<std::int32_t>(std::get<std::int64_t>(deref().data_));
}
inline const Decimal& Value::decimal() const noexcept { return std::get<Decimal>(deref().data_); }
inline const std::u16string& Value::text() const noexcept {
  return std::get<std::u16string>(deref().data_);
}
inline const std::shared_ptr<Object>& Value::object() const noexcept {
  return std::get<std::shared_ptr<Object>>(deref().data_);
}
inline const ArrayData& Value::array() const noexcept {
  return *std::get<std::shared_ptr<const ArrayData>>(deref().data_);
}

// An ordered collection of Values, kept in insertion order; the automation
// runtime's collection object as the builder sees it.
class Collection : public Object {
 public:
  Collection() = default;
  Collection(std::initializer_list<Value> items);

  void Add(Value item) { items_.push_back(item.Own()); }
  std::size_t Count() const noexcept { return items_.size(); }
  const Value& Item(std::size_t index) const noexcept { return items_[index]; }
  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

  const Collection* AsCollection() const noexcept override { return this; }

 private:
  std::vector<Value> items_;
};

// The text that appending v to a text adds: a text unchanged, "" for empty and
// for null, the standard text of a number, date or Boolean (locale-free:
// 1.5 -> "1.5", true -> "True", a date -> "2026-12-22" or "2026-12-22 10:30:00").
// Throws Error 13 for what has no text: an array, an object reference (a
// collection included), an error code, a record or a data object; Error 6 for
// an infinite or NaN number and a date too far from 1899-12-30 to be written.
std::u16string TextForm(const Value& v);

// As TextForm, but a null fails with Error 94 (invalid use of Null).
std::u16string ToText(const Value& v);

// Boolean conversion: a Boolean as it is, empty false, a number true when not
// zero, a text "True"/"False" (any case, blanks trimmed) or a number. Throws
// Error 13 for other texts, arrays and objects, Error 94 for null.
bool ToBoolean(const Value& v);

// Numeric conversion to a 32-bit integer, rounding halves to even as
// automation does. Throws Error 6 when out of range, 13 when not a number
// (a numeric text is read as its number), 94 for null.
std::int32_t ToInt32(const Value& v);

// Two Values are equal when they have the same kind and payload: arrays element
// by element, objects by identity. References are looked through.
bool operator==(const Value& a, const Value& b) noexcept;

}  // namespace orbelin

#endif  // ORBELIN_VALUE_HPP_
