// Value: the tagged value in which automation passes every variant argument.
//
//   Value(u"Paris")          text            kind() == kText
//   Value("Zürich")          text, from UTF-8
//   Value(42)                32-bit integer  kind() == kInt32
//   Value(std::uint8_t{3})   byte            kind() == kByte
//   Value::Null()            null            kind() == kNull
//   Value::Array({1, u"a"})  array of Values kind() == kArray + kVariant (8204)
//   Value(std::optional<int>{})              null when the optional is empty
//   Value(std::chrono::system_clock::now())  date, the time to the microsecond
//
// Anything else does not construct: the one candidate the compiler names is
// the deleted constructor that says so. Visit (value_visit.hpp) reads a Value
// of any kind without kind numbers.
//
// Kinds are numbered as the variant types of OLE Automation. A Value may also
// be a reference to another Value (Value::Ref); kind() and every accessor look
// through the reference. Copying a reference copies the reference; Own()
// gives a Value that no longer refers to anything.
// Threads: distinct Values may be used on distinct threads, and one Value may
// be read by several threads at once while none changes it. A Ref reads the
// Value it refers to and an object Value shares its object (shared_ptr):
// those are shared with whatever else holds them.
#ifndef ORBELIN_VALUE_HPP_
#define ORBELIN_VALUE_HPP_

#include <chrono>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "orbelin/export.hpp"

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

// Arrays and collections nest at most this many levels: Array(1) is one
// level, Array(Array(1)) two. Making a deeper one fails with Error 28 ("Out of
// stack space"), so that whatever reads a Value can follow it to the bottom.
inline constexpr int kMaxValueNesting = 64;

// The error code an omitted optional argument carries (DISP_E_PARAMNOTFOUND).
inline constexpr std::int32_t kParamNotFound = static_cast<std::int32_t>(0x80020004u);

class Value;
class Collection;
namespace detail {
struct ValueInternals;
}

// Any object a Value can refer to. Collections answer AsCollection(); other
// objects are opaque to the builder.
class ORBELIN_EXPORT Object {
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

// The number of elements that bounds describe: 0 for no dimensions or an
// empty one, the product of the lengths otherwise, computed without wrapping.
// Throws Error 6 when the product is more elements than a vector of Values can
// hold. Whoever sizes storage from outside bounds calls this first.
ORBELIN_EXPORT std::size_t ElementCount(std::span<const ArrayBound> bounds);

// The contents of an array Value: an element kind, zero or more dimensions
// (none for an array that was never sized) and the elements in row-major order,
// each a Value of the element kind (any kind for an array of Values).
struct ArrayData {
  ValueKind element_kind = kVariant;
  std::vector<ArrayBound> bounds;
  std::vector<Value> elements;
};

namespace detail {

// The character types: a character is not a number, so none of them makes a
// Value (Value('a') would otherwise be the number 97).
template <class T>
concept Character = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;

// The built-in integer types a Value holds exactly (extended 128-bit types
// are left out: no kind holds them).
template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool> && !Character<T> && sizeof(T) <= 8;

// An enumeration that converts to a number by itself: its Value is that number.
template <class T>
concept UnscopedEnum = std::is_enum_v<T> && std::is_convertible_v<T, int>;

template <class T>
struct IsChronoTime : std::false_type {};
template <class Duration>
struct IsChronoTime<std::chrono::sys_time<Duration>> : std::true_type {};
template <class Duration>
struct IsChronoTime<std::chrono::local_time<Duration>> : std::true_type {};

// The types a constructor of Value takes: a Boolean, a number, a text, a date,
// an optional of one of these, or a Value. The rest meet the one deleted
// constructor, so that a wrong type gives one short error.
template <class T>
inline constexpr bool kAValueCanHold =
    !std::same_as<T, std::nullptr_t> &&
    ((std::is_arithmetic_v<T> && !Character<T>) || UnscopedEnum<T> ||
     std::same_as<T, std::nullopt_t> || std::is_convertible_v<const T&, std::u16string_view> ||
     std::is_convertible_v<const T&, std::string_view> || IsChronoTime<T>::value ||
     std::same_as<T, std::chrono::year_month_day> || std::derived_from<T, Value>);
template <class T>
inline constexpr bool kAValueCanHold<std::optional<T>> = kAValueCanHold<std::remove_cv_t<T>>;

}  // namespace detail

class ORBELIN_EXPORT Value {
 public:
  Value() noexcept = default;  // empty

  // A Boolean from a bool only: no pointer or number turns into True.
  template <std::same_as<bool> B>
  constexpr Value(B b) noexcept : kind_(kBoolean), data_(std::int64_t{b ? 1 : 0}) {}

  // Every built-in integer type, in the smallest kind that holds it exactly:
  //   8-bit unsigned                      byte (kByte)
  //   16-bit signed                       16-bit integer (kInt16)
  //   8-bit signed, 16-bit unsigned,
  //   32-bit signed                       32-bit integer (kInt32)
  //   32-bit unsigned, 64-bit signed      machine-size integer (kIntPtr; its
  //                                       payload is 64 bits on every target)
  //   64-bit unsigned                     kIntPtr up to 2^63 - 1, decimal beyond
  template <detail::Integer T>
  constexpr Value(T i) noexcept : kind_(KindOfInteger(i)), data_(PayloadOfInteger(i)) {}
  template <detail::UnscopedEnum E>
  constexpr Value(E e) noexcept : Value(+e) {}

  constexpr Value(double d) noexcept : kind_(kDouble), data_(d) {}

  // Text. The narrow forms are UTF-8 and throw Error 13 when it is malformed.
  Value(const char16_t* text);
  Value(std::u16string text) noexcept;
  Value(std::u16string_view text);
  Value(const char* utf8);
  Value(std::string_view utf8);
  Value(const std::string& utf8) : Value(std::string_view(utf8)) {}

  // An optional: its value, or null when it has none.
  template <class T>
  requires detail::kAValueCanHold<std::remove_cv_t<T>> Value(const std::optional<T>& value)
      : Value(value ? Value(*value) : Null()) {}
  Value(std::nullopt_t) noexcept : Value(Null()) {}

  // Dates: a calendar date, or a moment of any precision, its fraction of a
  // second kept in the date's fraction: to the microsecond from 1900 to 2079,
  // where the date's double holds it, more coarsely further out (about 40 microseconds
  // in 9999). A local_time is written as it reads, like a moment in UTC.
  Value(std::chrono::year_month_day date) : Value(Date(date)) {}
  template <class Duration>
  Value(std::chrono::sys_time<Duration> moment) : Value(DateTime(moment)) {}
  template <class Duration>
  Value(std::chrono::local_time<Duration> moment)
      : Value(DateTime(std::chrono::sys_time<Duration>(moment.time_since_epoch()))) {}

  // Every other type, a character and a pointer that is not a text included
  // (Value('a') would otherwise be the number 97, Value(&n) True), meets
  // this one deleted constructor instead of a page of candidates.
  template <class T>
  requires(!detail::kAValueCanHold<std::remove_cvref_t<T>>) Value(T&&)
  = delete;

  Value(const Value&) = default;
  Value(Value&&) noexcept = default;
  // Assigning a reference whose chain leads back to this Value would make a
  // loop: it throws Error 13 and leaves this Value as it was.
  Value& operator=(const Value& other);
  Value& operator=(Value&& other);
  ~Value() = default;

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
  // A calendar date; Error 13 for one that is not ok() (2026-02-30).
  static Value Date(std::chrono::year_month_day date);
  // A moment, read as a calendar date and a time of day; a fraction of a
  // second is kept as the constructor from sys_time keeps it.
  static Value DateTime(std::chrono::sys_seconds moment);
  template <class Duration>
  static Value DateTime(std::chrono::sys_time<Duration> moment);
  static Value FromDecimal(const Decimal& d) noexcept;
  // A date from its parts (proleptic Gregorian calendar). Parts out of their
  // range (month 13, 2026-02-29, hour 24, minute or second 60) throw Error 13
  // instead of rolling over into the next month or day.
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
  // and there must be as many elements as the bounds describe (Error 9
  // otherwise; Error 6 when the bounds describe more than can be held). Every
  // array factory fails with Error 28 when the array would nest more than
  // kMaxValueNesting levels.
  static Value FromArray(ArrayData data);

  // A reference to target, which must outlive the reference.
  static Value Ref(Value& target) noexcept;

  // The kind of what the Value holds, looking through references.
  constexpr ValueKind kind() const noexcept;
  constexpr bool is_array() const noexcept { return (kind() & kArray) != 0; }
  constexpr bool is_ref() const noexcept { return std::holds_alternative<Value*>(data_); }

  // What a reference finally refers to; *this for any other Value.
  constexpr const Value& deref() const noexcept;
  constexpr Value& deref() noexcept;
  // A Value of the same kind and payload that refers to nothing.
  Value Own() const { return deref(); }

  // Payload accessors; each needs the matching kind and throws Error 13 for
  // any other.
  bool boolean() const;                           // kBoolean
  std::int64_t integer() const;                   // kInt16, kInt32, kByte, kIntPtr
  double real() const;                            // kSingle, kDouble, kDate (days)
  std::int64_t currency_units() const;            // kCurrency
  std::int32_t error_code() const;                // kErrorCode
  const Decimal& decimal() const;                 // kDecimal
  const std::u16string& text() const;             // kText
  const std::shared_ptr<Object>& object() const;  // kObject, kDataObject, kRecord
  const ArrayData& array() const;                 // any array kind

  // The collection an object reference refers to, or nullptr.
  const Collection* collection() const noexcept;

 private:
  friend struct detail::ValueInternals;
  using Payload =
      std::variant<std::monostate, std::int64_t, double, std::u16string, std::shared_ptr<Object>,
                   std::shared_ptr<const ArrayData>, Decimal, Value*>;
  Value(ValueKind kind, Payload data) noexcept : kind_(kind), data_(std::move(data)) {}

  template <class T>
  static constexpr ValueKind KindOfInteger(T i) noexcept {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == 1) {
      return kByte;
    } else if constexpr (std::is_signed_v<T> && sizeof(T) == 2) {
      return kInt16;
    } else if constexpr (sizeof(T) < 4 || (std::is_signed_v<T> && sizeof(T) == 4)) {
      return kInt32;
    } else if constexpr (std::is_signed_v<T> || sizeof(T) == 4) {
      return kIntPtr;
    } else {
      return i <= static_cast<T>(std::numeric_limits<std::int64_t>::max()) ? kIntPtr : kDecimal;
    }
  }
  template <class T>
  static constexpr Payload PayloadOfInteger(T i) noexcept {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
      if (KindOfInteger(i) == kDecimal)
        return Payload(std::in_place_type<Decimal>, Decimal{0, i, 0, false});
    }
    return Payload(std::in_place_type<std::int64_t>, static_cast<std::int64_t>(i));
  }

  // Throws Error 13 when the reference chain of other leads to this Value.
  void CheckNoLoop(const Value& other) const;
  // The payload of alternative P when the kind is one of kinds (a bit set of
  // kind numbers below 64); Error 13 otherwise.
  template <class P>
  const P& PayloadOf(std::uint64_t kinds) const;
  [[noreturn]] static void ThrowWrongKind();
  static Value DateTimeOf(std::chrono::sys_seconds second, double fraction);

  ValueKind kind_ = kEmpty;
  Payload data_;
};

// The accessors are called for every argument of every call, so they are
// defined here where the compiler can inline them.
constexpr const Value& Value::deref() const noexcept {
  const Value* v = this;
  while (v->is_ref()) v = std::get<Value*>(v->data_);
  return *v;
}
constexpr Value& Value::deref() noexcept {
  Value* v = this;
  while (v->is_ref()) v = std::get<Value*>(v->data_);
  return *v;
}
constexpr ValueKind Value::kind() const noexcept { return deref().kind_; }

inline Value& Value::operator=(const Value& other) {
  if (other.is_ref()) CheckNoLoop(other);
  kind_ = other.kind_;
  data_ = other.data_;
  return *this;
}
inline Value& Value::operator=(Value&& other) {
  if (other.is_ref()) CheckNoLoop(other);
  kind_ = other.kind_;
  data_ = std::move(other.data_);
  return *this;
}

template <class P>
inline const P& Value::PayloadOf(std::uint64_t kinds) const {
  const Value& v = deref();
  const P* payload = std::get_if<P>(&v.data_);
  if (payload == nullptr || v.kind_ >= 64 || (kinds >> v.kind_ & 1u) == 0) ThrowWrongKind();
  return *payload;
}

namespace detail {
constexpr std::uint64_t KindBits(std::initializer_list<ValueKind> kinds) noexcept {
  std::uint64_t bits = 0;
  for (ValueKind k : kinds) bits |= std::uint64_t{1} << k;
  return bits;
}
}  // namespace detail

inline bool Value::boolean() const { return PayloadOf<std::int64_t>(1u << kBoolean) != 0; }
inline std::int64_t Value::integer() const {
  return PayloadOf<std::int64_t>(detail::KindBits({kInt16, kInt32, kByte, kIntPtr}));
}
inline double Value::real() const {
  return PayloadOf<double>(detail::KindBits({kSingle, kDouble, kDate}));
}
inline std::int64_t Value::currency_units() const {
  return PayloadOf<std::int64_t>(1u << kCurrency);
}
inline std::int32_t Value::error_code() const {
  return static_cast<std::int32_t>(PayloadOf<std::int64_t>(1u << kErrorCode));
}
inline const Decimal& Value::decimal() const { return PayloadOf<Decimal>(1u << kDecimal); }
inline const std::u16string& Value::text() const { return PayloadOf<std::u16string>(1u << kText); }
inline const std::shared_ptr<Object>& Value::object() const {
  return PayloadOf<std::shared_ptr<Object>>(detail::KindBits({kObject, kDataObject, kRecord}));
}
inline const ArrayData& Value::array() const {
  // The array kinds are 8192 and up: only the payload tells.
  const auto* payload = std::get_if<std::shared_ptr<const ArrayData>>(&deref().data_);
  if (payload == nullptr) ThrowWrongKind();
  return **payload;
}

template <class Duration>
Value Value::DateTime(std::chrono::sys_time<Duration> moment) {
  const auto second = std::chrono::floor<std::chrono::seconds>(moment);
  return DateTimeOf(second, std::chrono::duration<double>(moment - second).count());
}

// An ordered collection of Values, kept in insertion order; the automation
// runtime's collection object as the builder sees it. A collection never holds
// itself, directly or through the collections and arrays it holds, so
// releasing the last reference to it releases everything it holds. Its
// nesting (one level more than the deepest item) is counted as items are
// added, at most kMaxValueNesting (Error 28 beyond).
class ORBELIN_EXPORT Collection : public Object {
 public:
  Collection() = default;
  Collection(std::initializer_list<Value> items);
  Collection(const Collection&) = default;
  Collection& operator=(const Collection&) = default;
  ~Collection() override;

  // Appends the item's own copy. Throws Error 13, adding nothing, when the
  // item is or holds this collection, Error 28 when it nests too deep.
  void Add(const Value& item);
  std::size_t Count() const noexcept { return items_.size(); }
  const Value& Item(std::size_t index) const noexcept { return items_[index]; }
  auto begin() const noexcept { return items_.begin(); }
  auto end() const noexcept { return items_.end(); }

  const Collection* AsCollection() const noexcept override { return this; }

 private:
  friend struct detail::ValueInternals;
  std::vector<Value> items_;
  int nesting_ = 1;
};

// The text that appending v to a text adds: a text unchanged, "" for empty and
// for null, the standard text of a number, date or Boolean (locale-free:
// 1.5 -> "1.5", true -> "True", a date -> "2026-12-22" or "2026-12-22 10:30:00").
// Throws Error 13 for what has no text: an array, an object reference (a
// collection included), an error code, a record or a data object; Error 6 for
// an infinite or NaN number and a date too far from 1899-12-30 to be written.
ORBELIN_EXPORT std::u16string TextForm(const Value& v);

// As TextForm, but a null fails with Error 94 (invalid use of Null).
ORBELIN_EXPORT std::u16string ToText(const Value& v);

// Boolean conversion: a Boolean as it is, empty false, a number true when not
// zero, a text "True"/"False" (any case, blanks trimmed) or a number. Throws
// Error 13 for other texts, arrays and objects, Error 94 for null.
ORBELIN_EXPORT bool ToBoolean(const Value& v);

// Numeric conversion to a 32-bit integer, rounding halves to even as
// automation does; a decimal is rounded exactly, digit by digit. Throws
// Error 6 when out of range, 13 when not a number (a numeric text is read as
// its number: past the range of a double it overflows, below it it is 0),
// 94 for null.
ORBELIN_EXPORT std::int32_t ToInt32(const Value& v);

// The moment a date Value stands for, to the nearest second (the time of day
// as the text form writes it):
//   std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(ToChrono(v))}
// is its calendar date. Throws Error 13 for a Value that is not a date,
// Error 94 for null, Error 6 for a date too far from 1899-12-30 to be written.
ORBELIN_EXPORT std::chrono::sys_seconds ToChrono(const Value& v);

// Two Values are equal when they have the same kind and payload: arrays element
// by element, objects by identity. References are looked through.
ORBELIN_EXPORT bool operator==(const Value& a, const Value& b) noexcept;

}  // namespace orbelin

#endif  // ORBELIN_VALUE_HPP_
