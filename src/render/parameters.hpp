// Where the bound parameters of a statement come from: for each recorded
// condition and value, whether its literal is a parameter, where the literal
// sits and which Value it stands for. Kept by clsOrbelinEx only, and made at
// the first value that needs them; a clsOrbelin keeps none and pays nothing
// for them.
#ifndef ORBELIN_RENDER_PARAMETERS_HPP_
#define ORBELIN_RENDER_PARAMETERS_HPP_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/small_vector.hpp"
#include "orbelin/value.hpp"

namespace orbelin::internal {

// How the literal of a condition or a value becomes a parameter.
enum class ParameterForm : std::uint8_t {
  kInline = 0,      // no parameter: SQL the client wrote, NULL, IS NULL, or no literal
  kQuotedText = 1,  // a quoted text literal: the parameter is the text between the quotes
  kKept = 2,        // a literal made from a Value kept in ParameterRecords: that Value
  kEntry = 3,       // values only: the Value entry of the value list itself
};

// The kinds whose literal becomes a parameter as the Value it is: numbers of
// every kind, currency, decimal, date and Boolean. Texts are parameters only
// when quoted; empty and null stay NULL (or nothing) in the text.
constexpr bool IsParameterKind(ValueKind kind) noexcept {
  constexpr std::uint32_t kKinds = 1u << kInt16 | 1u << kInt32 | 1u << kSingle | 1u << kDouble |
                                   1u << kCurrency | 1u << kDate | 1u << kBoolean | 1u << kDecimal |
                                   1u << kByte | 1u << kIntPtr;
  return static_cast<std::uint32_t>(kind) < 32 && (kKinds >> kind & 1u) != 0;
}

// What follows the literal of a pattern escaped with "!".
inline constexpr std::u16string_view kBangEscapeSuffix = u" ESCAPE '!'";

// A condition's parameter, packed so that a condition's record keeps its
// size: where its literal starts in the condition's text, its form, and
// whether kBangEscapeSuffix follows the literal (which then ends before it).
// A condition always ends with its literal, so the start is all it needs.
struct ConditionParameter {
  // A column text too long for the start to be kept leaves the literal inline.
  static constexpr std::size_t kMaxBegin = (std::size_t{1} << 29) - 1;

  std::uint32_t begin : 29 = 0;
  std::uint32_t form : 2 = 0;  // a ParameterForm, never kEntry
  std::uint32_t escape_suffix : 1 = 0;

  ParameterForm parameter_form() const noexcept { return static_cast<ParameterForm>(form); }
  bool operator==(const ConditionParameter&) const = default;
};

// A Value of a kind IsParameterKind accepts, kept as its kind and payload
// so that keeping one costs a copy of a few bytes.
struct KeptValue {
  ValueKind kind = kEmpty;
  union {
    std::int64_t integer;  // integers, Booleans, currency units
    double real;           // floating point and dates
    Decimal decimal;
  };

  KeptValue() noexcept : integer(0) {}
  static KeptValue Of(const Value& v) noexcept {
    KeptValue k;
    k.kind = v.kind();
    switch (k.kind) {
      case kSingle:
      case kDouble:
      case kDate:
        k.real = v.real();
        break;
      case kCurrency:
        k.integer = v.currency_units();
        break;
      case kBoolean:
        k.integer = v.boolean() ? 1 : 0;
        break;
      case kDecimal:
        k.decimal = v.decimal();
        break;
      default:
        k.integer = v.integer();
        break;
    }
    return k;
  }
  Value ToValue() const {
    switch (kind) {
      case kInt16:
        return Value(static_cast<std::int16_t>(integer));
      case kInt32:
        return Value(static_cast<std::int32_t>(integer));
      case kSingle:
        return Value::Single(static_cast<float>(real));
      case kDouble:
        return Value(real);
      case kCurrency:
        return Value::CurrencyUnits(integer);
      case kDate:
        return Value::Date(real);
      case kBoolean:
        return Value(integer != 0);
      case kDecimal:
        return Value::FromDecimal(decimal);
      case kByte:
        return Value::Byte(static_cast<std::uint8_t>(integer));
      default:
        return Value::IntPtr(integer);
    }
  }
  bool operator==(const KeptValue& other) const noexcept { return ToValue() == other.ToValue(); }
};

// The records that go with the condition and value lists.
struct ParameterRecords {
  // The Values of the conditions of form kKept, in the order of the conditions.
  SmallVector<KeptValue, 4> condition_values;
  // One form per entry of the value list, and the Values of the entries of
  // form kKept in their order.
  SmallVector<ParameterForm, 32> value_forms;
  SmallVector<KeptValue, 4> kept_values;

  // Drops the value records from entry size on.
  void TruncateValues(std::size_t size) noexcept {
    if (size >= value_forms.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) kept += value_forms[i] == ParameterForm::kKept;
    value_forms.truncate(size);
    kept_values.truncate(kept);
  }
  bool operator==(const ParameterRecords&) const = default;
};

// The records of a state, or none: copied with the state, compared by content.
class ParameterBox {
 public:
  ParameterBox() = default;
  ParameterBox(const ParameterBox& other)
      : records_(other.records_ ? std::make_unique<ParameterRecords>(*other.records_) : nullptr) {}
  ParameterBox& operator=(const ParameterBox& other) {
    if (this != &other) ParameterBox(other).swap(*this);
    return *this;
  }
  ParameterBox(ParameterBox&&) noexcept = default;
  ParameterBox& operator=(ParameterBox&&) noexcept = default;

  // The records, made when there are none yet.
  ParameterRecords& Make() {
    if (!records_) records_ = std::make_unique<ParameterRecords>();
    return *records_;
  }
  ParameterRecords* get() noexcept { return records_.get(); }
  const ParameterRecords* get() const noexcept { return records_.get(); }
  void swap(ParameterBox& other) noexcept { records_.swap(other.records_); }

  bool operator==(const ParameterBox& other) const noexcept {
    if (!records_ || !other.records_) return records_ == other.records_;
    return *records_ == *other.records_;
  }

 private:
  std::unique_ptr<ParameterRecords> records_;
};

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_PARAMETERS_HPP_
