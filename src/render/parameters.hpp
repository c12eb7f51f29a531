// Where the bound parameters of a statement come from: for each recorded
// condition and value, whether its literal is a parameter, where the literal
// sits and which Value it stands for, decided when the fragment is
// recorded. Kept by clsOrbelinEx only, and made at the first value that
// needs a record (a number, date or Boolean, a text the client wrote, or a
// text whose literal changes it beyond doubling its apostrophes, as the
// hexadecimal and escape-string forms do); a text quoted with only its
// apostrophes doubled needs none, and a clsOrbelin keeps none and pays
// nothing for them.
#ifndef ORBELIN_RENDER_PARAMETERS_HPP_
#define ORBELIN_RENDER_PARAMETERS_HPP_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/small_vector.hpp"
#include "base/value_list.hpp"
#include "orbelin/value.hpp"

namespace orbelin::internal {

// How the literal of a condition or a value becomes a parameter.
enum class ParameterForm : std::uint8_t {
  kInline = 0,  // no parameter: SQL the client wrote, NULL, IS NULL, or no literal
  // A text literal that holds the text between its quotes with only each
  // apostrophe doubled ('...' or N'...'), as was known when it was
  // recorded: the parameter is what QuotedTextOf gives.
  kQuotedText = 1,
  kKept = 2,      // a literal made from a Value kept in ParameterRecords: that Value
  kKeptText = 3,  // a text literal whose text ParameterRecords keeps as given
  kEntry = 4,     // values only: the Value entry of the value list itself
};

// Whether a text literal of a profile is in the kQuotedText form: the text
// between quotes ('...' or N'...') with each apostrophe doubled and nothing
// else changed. Every text literal form that starts with an apostrophe or
// N' is that one (engine_profile_test holds every profile to it); the forms
// that change a text otherwise start with something else (E'...', the
// hexadecimal _utf8mb4 X'...', texts joined with character functions).
inline bool IsQuotedTextForm(std::u16string_view literal) noexcept {
  return literal.size() >= 2 &&
         (literal[0] == u'\'' || (literal[0] == u'N' && literal[1] == u'\''));
}
// What is between the quotes of a kQuotedText literal.
inline std::u16string_view TextBetweenQuotes(std::u16string_view literal) noexcept {
  const std::size_t offset = literal[0] == u'N' ? 2 : 1;
  return literal.substr(offset, literal.size() - offset - 1);
}
// The text of a kQuotedText literal: what is between its quotes, each
// doubled apostrophe once.
inline std::u16string QuotedTextOf(std::u16string_view literal) {
  const std::u16string_view between = TextBetweenQuotes(literal);
  // A short text is undoubled in one pass on the stack, so that the string
  // is made once, at its size.
  constexpr std::size_t kShort = 64;
  if (between.size() <= kShort) {
    char16_t units[kShort];
    std::size_t n = 0;
    for (std::size_t i = 0; i < between.size(); ++i) {
      const char16_t c = between[i];
      units[n++] = c;
      i += c == u'\'';
    }
    return std::u16string(units, n);
  }
  const char16_t* from = between.data();
  const char16_t* const end = from + between.size();
  // Sized exactly first, so that a string of its own size is allocated.
  std::size_t doubled = 0;
  for (const char16_t* p = from; p != end; ++p) doubled += *p == u'\'';
  std::u16string text(between.size() - doubled / 2, u'\0');
  char16_t* to = text.data();
  while (from != end) {
    const char16_t c = *from++;
    *to++ = c;
    if (c == u'\'') ++from;
  }
  return text;
}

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

// A condition's parameter, packed into 32 bits so that a condition's record
// keeps its size: where its literal starts in the condition's text, its form,
// whether kBangEscapeSuffix follows the literal (which then ends before it)
// and, for kQuotedText, whether the literal doubled no apostrophe, so that
// its text is what stands between the quotes. A condition always ends with
// its literal, so the start is all it needs. The flags and the form are the
// top bits, so that recording is an "or" of Bits(...) and the start.
class ConditionParameter {
 public:
  // A column text too long for the start to be kept leaves the literal inline.
  static constexpr std::size_t kMaxBegin = (std::size_t{1} << 28) - 1;

  // The form (never kEntry) and the suffix, without a start; 0 for kInline.
  static constexpr std::uint32_t Bits(ParameterForm form, bool escape_suffix) noexcept {
    return static_cast<std::uint32_t>(form) << 29 | static_cast<std::uint32_t>(escape_suffix) << 31;
  }
  // The same bits marked as a kQuotedText literal with no apostrophe doubled.
  static constexpr std::uint32_t WithNothingDoubled(std::uint32_t bits) noexcept {
    return bits | 1u << 28;
  }
  // The same bits with another form.
  static constexpr std::uint32_t WithForm(std::uint32_t bits, ParameterForm form) noexcept {
    return (bits & ~(3u << 29)) | static_cast<std::uint32_t>(form) << 29;
  }
  // The parameter of a literal at begin (at most kMaxBegin) with bits.
  static constexpr ConditionParameter At(std::size_t begin, std::uint32_t bits) noexcept {
    ConditionParameter p;
    p.packed_ = bits | static_cast<std::uint32_t>(begin);
    return p;
  }

  std::size_t begin() const noexcept { return packed_ & kMaxBegin; }
  ParameterForm parameter_form() const noexcept {
    return static_cast<ParameterForm>(packed_ >> 29 & 3u);
  }
  bool escape_suffix() const noexcept { return (packed_ >> 31) != 0; }
  bool nothing_doubled() const noexcept { return (packed_ >> 28 & 1u) != 0; }
  bool operator==(const ConditionParameter&) const = default;

 private:
  std::uint32_t packed_ = 0;  // kInline
};

// A Value of a kind IsParameterKind accepts, in two words, so that keeping
// one costs two stores: the kind (with, for a decimal, its scale, sign and
// the top 32 bits of its 96-bit magnitude) and the payload.
class KeptValue {
 public:
  KeptValue() = default;  // left unset, as the lists' spare room is
  // v is looked through and kind is v.kind(), which IsParameterKind accepts.
  static KeptValue Of(const Value& v, ValueKind kind) noexcept {
    constexpr std::uint32_t kReals = 1u << kSingle | 1u << kDouble | 1u << kDate;
    if ((kReals >> kind & 1u) != 0) return KeptValue(kind, std::bit_cast<std::uint64_t>(v.real()));
    if (kind == kDecimal) {
      const Decimal& d = v.decimal();
      KeptValue k(kind, d.lo);
      k.head_ |=
          std::uint64_t{d.scale} << 8 | std::uint64_t{d.negative} << 16 | std::uint64_t{d.hi} << 32;
      return k;
    }
    // Integers, Booleans and currency all hold a 64-bit integer.
    const std::int64_t n = kind == kBoolean    ? std::int64_t{v.boolean()}
                           : kind == kCurrency ? v.currency_units()
                                               : v.integer();
    return KeptValue(kind, static_cast<std::uint64_t>(n));
  }

  ValueKind kind() const noexcept { return static_cast<ValueKind>(head_ & 0xFF); }
  Value ToValue() const {
    const auto integer = static_cast<std::int64_t>(payload_);
    const double real = std::bit_cast<double>(payload_);
    switch (kind()) {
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
        return Value::FromDecimal(Decimal{.hi = static_cast<std::uint32_t>(head_ >> 32),
                                          .lo = payload_,
                                          .scale = static_cast<std::uint8_t>(head_ >> 8),
                                          .negative = (head_ >> 16 & 1u) != 0});
      case kByte:
        return Value::Byte(static_cast<std::uint8_t>(integer));
      default:
        return Value::IntPtr(integer);
    }
  }
  bool operator==(const KeptValue&) const = default;

 private:
  KeptValue(ValueKind kind, std::uint64_t payload) noexcept
      : head_(static_cast<std::uint8_t>(kind)), payload_(payload) {}

  std::uint64_t head_;
  // An integer, a Boolean or currency units as the Value holds them, a
  // decimal's low 64 bits, or the bits of a floating-point number or date.
  std::uint64_t payload_;
};
static_assert(sizeof(KeptValue) == 16);

// A value-list entry of form kKept: its position in the list and its Value.
struct KeptEntry {
  std::size_t entry;
  KeptValue value;
  bool operator==(const KeptEntry&) const = default;
};

// Texts kept as given, back to back; each is known by where it ends.
class KeptTexts {
 public:
  void push_back(std::u16string_view text) {
    chars_.append(text);
    try {
      ends_.push_back(chars_.size());
    } catch (...) {
      chars_.truncate(chars_.size() - text.size());
      throw;
    }
  }
  std::size_t size() const noexcept { return ends_.size(); }
  std::u16string_view operator[](std::size_t i) const noexcept {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::u16string_view(chars_.data() + begin, ends_[i] - begin);
  }
  void truncate(std::size_t size) noexcept {
    chars_.truncate(size == 0 ? 0 : ends_[size - 1]);
    ends_.truncate(size);
  }
  void clear() noexcept { truncate(0); }
  bool operator==(const KeptTexts& other) const noexcept {
    if (size() != other.size()) return false;
    for (std::size_t i = 0; i < size(); ++i) {
      if ((*this)[i] != other[i]) return false;
    }
    return true;
  }

 private:
  SmallVector<char16_t, 4> chars_;
  SmallVector<std::size_t, 1> ends_;
};

// The records that go with the condition and value lists.
//
// A value-list entry's form follows from the entry itself, except where the
// records say otherwise: a text is a quoted text (kQuotedText), a Value kept
// as given is kEntry when IsParameterKind accepts its kind and kInline
// otherwise. The exceptions are texts made from a number, date or Boolean
// (kKept, listed with their Value) and texts the client wrote (kInline), so
// that the quoted texts most statements are made of cost no record at all.
struct ParameterRecords {
  // The Values of the conditions of form kKept, and the texts of those of
  // form kKeptText, each in the order of the conditions.
  SmallVector<KeptValue, 4> condition_values;
  KeptTexts condition_texts;
  // The text entries of form kKept, of form kKeptText (kept_text_entries
  // with value_texts) and of form kInline, each by ascending position.
  SmallVector<KeptEntry, 4> kept_values;
  SmallVector<std::size_t, 4> kept_text_entries;
  KeptTexts value_texts;
  SmallVector<std::size_t, 4> inline_texts;

  void ClearConditions() noexcept {
    condition_values.clear();
    condition_texts.clear();
  }
  // Drops the value records from entry size on.
  void TruncateValues(std::size_t size) noexcept {
    std::size_t kept = kept_values.size();
    while (kept > 0 && kept_values[kept - 1].entry >= size) --kept;
    kept_values.truncate(kept);
    std::size_t kept_texts = kept_text_entries.size();
    while (kept_texts > 0 && kept_text_entries[kept_texts - 1] >= size) --kept_texts;
    kept_text_entries.truncate(kept_texts);
    value_texts.truncate(kept_texts);
    std::size_t texts = inline_texts.size();
    while (texts > 0 && inline_texts[texts - 1] >= size) --texts;
    inline_texts.truncate(texts);
  }
  bool operator==(const ParameterRecords&) const = default;
};

// The forms of the value-list entries, read first to last.
class ValueFormWalk {
 public:
  // The first foreign_entries entries were recorded by a clsOrbelin, whose
  // literals are SQL text here (kInline).
  ValueFormWalk(const ParameterRecords* records, std::size_t foreign_entries) noexcept
      : records_(records), foreign_entries_(foreign_entries) {}

  // The form of entry k of values, for k rising from one call to the next
  // (entries may be skipped); for kKept, *kept is set to its Value, for
  // kKeptText *text to its text.
  ParameterForm FormOf(const ValueList& values, std::size_t k, const KeptValue** kept,
                       std::u16string_view* text) noexcept {
    if (k < foreign_entries_) [[unlikely]]
      return ParameterForm::kInline;
    if (const Value* stored = values.value(k)) {
      return IsParameterKind(stored->kind()) ? ParameterForm::kEntry : ParameterForm::kInline;
    }
    if (records_ != nullptr) {
      const auto& kept_values = records_->kept_values;
      while (next_kept_ < kept_values.size() && kept_values[next_kept_].entry < k) ++next_kept_;
      if (next_kept_ < kept_values.size() && kept_values[next_kept_].entry == k) {
        *kept = &kept_values[next_kept_].value;
        return ParameterForm::kKept;
      }
      const auto& kept_texts = records_->kept_text_entries;
      while (next_kept_text_ < kept_texts.size() && kept_texts[next_kept_text_] < k) {
        ++next_kept_text_;
      }
      if (next_kept_text_ < kept_texts.size() && kept_texts[next_kept_text_] == k) {
        *text = records_->value_texts[next_kept_text_];
        return ParameterForm::kKeptText;
      }
      const auto& texts = records_->inline_texts;
      while (next_text_ < texts.size() && texts[next_text_] < k) ++next_text_;
      if (next_text_ < texts.size() && texts[next_text_] == k) return ParameterForm::kInline;
    }
    return ParameterForm::kQuotedText;
  }

 private:
  const ParameterRecords* records_;
  std::size_t foreign_entries_;
  std::size_t next_kept_ = 0;
  std::size_t next_kept_text_ = 0;
  std::size_t next_text_ = 0;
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
