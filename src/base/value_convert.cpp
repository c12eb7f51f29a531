// The conversions of a Value: to text, to Boolean and to a 32-bit integer,
// with the reading of number texts they share.
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "base/text_util.hpp"
#include "base/value_decimal.hpp"
#include "base/value_text.hpp"
#include "orbelin/error.hpp"
#include "orbelin/value.hpp"

namespace orbelin {
namespace {

[[noreturn]] void Fail(std::int32_t number) { throw Error::FromNumber(number); }

// Far beyond any exponent a double can reach, and far from overflowing an
// int64 when digit positions are added to it.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 48;

std::int64_t CappedAdd(std::int64_t a, std::int64_t b) {
  const std::int64_t sum = a + b;
  return sum > kExponentCap ? kExponentCap : sum < -kExponentCap ? -kExponentCap : sum;
}

// Reads a decimal number: optional sign, digits with an optional fraction
// (at least one digit), optional exponent. Blanks at both ends are ignored.
// A number past the range of a double reads as an infinity, one below it as 0.
std::optional<double> ParseNumber(std::u16string_view text) {
  text = internal::Trim(text);
  std::string ascii;
  ascii.reserve(text.size());
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') ascii.push_back('-');
    ++i;
  }
  // The power of ten of the first significant digit, before the exponent:
  // 0 for "1.5", 2 for "00123", -3 for "0.00123". It tells overflow from
  // underflow, whatever the digits and the exponent look like.
  std::int64_t order = 0;
  bool significant = false;
  std::size_t digits = 0;
  auto take_digits = [&](bool fraction) {
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
      if (text[i] != u'0') significant = true;
      if (fraction ? !significant : significant) order = CappedAdd(order, fraction ? -1 : 1);
      ascii.push_back(static_cast<char>(text[i++]));
      ++digits;
    }
  };
  take_digits(false);
  if (significant) order = CappedAdd(order, -1);  // "123" counted 3, its first digit is 10^2
  if (i < text.size() && text[i] == u'.') {
    ascii.push_back('.');
    ++i;
    const bool whole_part = significant;
    take_digits(true);
    if (!whole_part && significant) order = CappedAdd(order, -1);  // "0.001": 10^-3
  }
  if (digits == 0) return std::nullopt;
  std::int64_t exponent = 0;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ascii.push_back('e');
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
      negative_exponent = text[i] == u'-';
      ascii.push_back(static_cast<char>(text[i++]));
    }
    const std::size_t before = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
      exponent =
          CappedAdd(exponent * 10 > kExponentCap ? kExponentCap : exponent * 10, text[i] - u'0');
      ascii.push_back(static_cast<char>(text[i++]));
    }
    if (i == before) return std::nullopt;
    if (negative_exponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  double result = 0;
  auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), result);
  if (r.ec == std::errc::result_out_of_range) {
    const bool tiny = !significant || CappedAdd(order, exponent) < 0;
    result = tiny ? 0.0 : (ascii[0] == '-' ? -HUGE_VAL : HUGE_VAL);
  } else if (r.ec != std::errc()) {
    return std::nullopt;
  }
  return result;
}

std::int32_t RoundToInt32(double d) {
  if (!(d >= -2147483648.5 && d <= 2147483647.5)) Fail(kErrOverflow);
  double r = std::nearbyint(d);  // the default rounding mode rounds halves to even
  if (r < -2147483648.0 || r > 2147483647.0) Fail(kErrOverflow);
  return static_cast<std::int32_t>(r);
}

}  // namespace

std::u16string TextForm(const Value& v) {
  if (v.kind() == kText) return v.text();
  std::u16string out;
  internal::AppendTextForm(out, v);
  return out;
}

std::u16string ToText(const Value& v) {
  if (v.kind() == kNull) Fail(kErrInvalidUseOfNull);
  return TextForm(v);
}

bool ToBoolean(const Value& v) {
  switch (v.kind()) {
    case kBoolean:
      return v.boolean();
    case kEmpty:
      return false;
    case kNull:
      Fail(kErrInvalidUseOfNull);
    case kInt16:
    case kInt32:
    case kByte:
    case kIntPtr:
      return v.integer() != 0;
    case kCurrency:
      return v.currency_units() != 0;
    case kSingle:
    case kDouble:
    case kDate:
      return v.real() != 0;
    case kDecimal:
      return !internal::MagnitudeOf(v.decimal()).is_zero();
    case kText: {
      std::u16string_view t = internal::Trim(v.text());
      if (internal::EqualsNoCase(t, u"true")) return true;
      if (internal::EqualsNoCase(t, u"false")) return false;
      if (auto n = ParseNumber(t)) return *n != 0;
      Fail(kErrTypeMismatch);
    }
    default:
      Fail(kErrTypeMismatch);
  }
}

std::int32_t ToInt32(const Value& v) {
  switch (v.kind()) {
    case kEmpty:
      return 0;
    case kNull:
      Fail(kErrInvalidUseOfNull);
    case kBoolean:
      return v.boolean() ? -1 : 0;
    case kInt16:
    case kInt32:
    case kByte:
    case kIntPtr: {
      std::int64_t i = v.integer();
      if (i < std::numeric_limits<std::int32_t>::min() ||
          i > std::numeric_limits<std::int32_t>::max()) {
        Fail(kErrOverflow);
      }
      return static_cast<std::int32_t>(i);
    }
    case kSingle:
    case kDouble:
    case kDate:
      return RoundToInt32(v.real());
    case kCurrency:
      // Exact: currency within the 32-bit range has fewer than 53 bits.
      return RoundToInt32(static_cast<double>(v.currency_units()) / 10000.0);
    case kDecimal:
      if (auto n = internal::RoundToInt32(v.decimal())) return *n;
      Fail(kErrOverflow);
    case kText:
      if (auto n = ParseNumber(v.text())) return RoundToInt32(*n);
      Fail(kErrTypeMismatch);
    default:
      Fail(kErrTypeMismatch);
  }
}

}  // namespace orbelin
