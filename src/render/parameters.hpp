// Where the bound parameters of a statement come from: for each recorded
// condition and value, whether its literal is a parameter, where the literal
// sits and which Value it stands for. Kept by clsOrbelinEx only; a
// clsOrbelin keeps none and pays nothing for it.
#ifndef ORBELIN_RENDER_PARAMETERS_HPP_
#define ORBELIN_RENDER_PARAMETERS_HPP_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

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
  switch (kind) {
    case kInt16:
    case kInt32:
    case kSingle:
    case kDouble:
    case kCurrency:
    case kDate:
    case kBoolean:
    case kDecimal:
    case kByte:
    case kIntPtr:
      return true;
    default:
      return false;
  }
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

// The records that go with the condition and value lists. Every Value kept
// here is of a kind IsParameterKind accepts, so copying one never allocates.
struct ParameterRecords {
  // The Values of the conditions of form kKept, in the order of the conditions.
  std::vector<Value> condition_values;
  // One form per entry of the value list, and the Values of the entries of
  // form kKept in their order.
  std::vector<ParameterForm> value_forms;
  std::vector<Value> kept_values;

  // Drops the value records from entry size on.
  void TruncateValues(std::size_t size) noexcept {
    if (size >= value_forms.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < size; ++i) kept += value_forms[i] == ParameterForm::kKept;
    value_forms.resize(size);
    kept_values.resize(kept);
  }
  bool operator==(const ParameterRecords&) const = default;
};

// Makes room for one more element without a reallocation per call, so that
// the push_back that follows cannot fail.
template <typename T>
void ReserveOneMore(std::vector<T>& v) {
  if (v.size() == v.capacity()) v.reserve(v.empty() ? 4 : 2 * v.capacity());
}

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

  static ParameterBox Empty() {
    ParameterBox box;
    box.records_ = std::make_unique<ParameterRecords>();
    return box;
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
