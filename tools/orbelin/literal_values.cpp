// Number literals and the decimal, currency and date texts of call scripts,
// made into Values with plain 64-bit arithmetic.
#include "literal_values.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "script_text.hpp"

namespace orbelin::host {
namespace {

constexpr std::uint64_t kUInt64Max = std::numeric_limits<std::uint64_t>::max();

// v = v * 10 + digit; false when that overflows 64 bits.
bool AppendDigit(std::uint64_t& v, unsigned digit) {
  if (v > (kUInt64Max - digit) / 10) return false;
  v = v * 10 + digit;
  return true;
}

// A 96-bit magnitude as three 32-bit words, lowest first: a decimal's range.
struct Magnitude96 {
  std::uint32_t words[3] = {0, 0, 0};

  // *this = *this * 10 + digit; false when that needs more than 96 bits.
  bool AppendDigit(unsigned digit) {
    std::uint64_t carry = digit;
    for (std::uint32_t& w : words) {
      const std::uint64_t wide = std::uint64_t{w} * 10 + carry;
      w = static_cast<std::uint32_t>(wide);
      carry = wide >> 32;
    }
    return carry == 0;
  }
  bool IsZero() const { return (words[0] | words[1] | words[2]) == 0; }
};

// "[-]digits[.digits]" split into its digits and the count after the point.
struct DecimalText {
  bool negative = false;
  std::string digits;  // all digits, without the point
  int scale = 0;
};

DecimalText ParseDecimalText(std::string_view s, const char* function) {
  const std::string wrong = std::string(function) + " needs a decimal text such as \"12.34\"";
  DecimalText d;
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::size_t end = s.size();
  while (end > i && s[end - 1] == ' ') --end;
  if (i < end && s[i] == '-') {
    d.negative = true;
    ++i;
  }
  bool point = false;
  for (; i < end; ++i) {
    if (IsDigit(s[i])) {
      d.digits += s[i];
      if (point) ++d.scale;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      Fail(wrong);
    }
  }
  if (d.digits.empty()) Fail(wrong);
  return d;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

bool IsIntegerLiteral(std::string_view number) {
  return number.find_first_of(".eE") == std::string_view::npos;
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t magnitude = 0;
  for (char c : text) {
    if (!IsDigit(c) || !AppendDigit(magnitude, static_cast<unsigned>(c - '0'))) return std::nullopt;
  }
  // The negative range reaches one further than the positive one.
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
  if (magnitude > kMaxPositive + (negative ? 1 : 0)) return std::nullopt;
  if (!negative) return static_cast<std::int64_t>(magnitude);
  // -(magnitude - 1) - 1 stays inside the range for the lowest value too.
  return magnitude == 0 ? 0 : -static_cast<std::int64_t>(magnitude - 1) - 1;
}

Value NumberValue(std::string_view number) {
  if (IsIntegerLiteral(number)) {
    const auto n = ParseInteger(number);
    if (!n || *n < std::numeric_limits<std::int32_t>::min() ||
        *n > std::numeric_limits<std::int32_t>::max()) {
      Fail("integer " + std::string(number) + " is outside the 32-bit range");
    }
    return Value(static_cast<std::int32_t>(*n));
  }
  const std::string text(number);
  errno = 0;
  const double d = std::strtod(text.c_str(), nullptr);
  if (errno == ERANGE && std::isinf(d))
    Fail("number " + text + " is outside the range of a double");
  return Value(d);
}

Value CurrencyValue(std::string_view text) {
  const DecimalText d = ParseDecimalText(text, "CCur");
  const std::string out_of_range = "CCur value out of the currency range";
  // Currency keeps four places; further places round half to even.
  const std::string_view digits = d.digits;
  const std::size_t dropped_count = d.scale > 4 ? static_cast<std::size_t>(d.scale - 4) : 0;
  const std::string_view kept = digits.substr(0, digits.size() - dropped_count);
  const std::string_view dropped = digits.substr(digits.size() - dropped_count);
  std::uint64_t units = 0;
  for (char c : kept) {
    if (!AppendDigit(units, static_cast<unsigned>(c - '0'))) Fail(out_of_range);
  }
  for (int scale = d.scale; scale < 4; ++scale) {
    if (!AppendDigit(units, 0)) Fail(out_of_range);
  }
  const std::uint64_t limit =
      std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (d.negative ? 1 : 0);
  if (units > limit) Fail(out_of_range);
  if (!dropped.empty() && dropped[0] >= '5') {
    const bool exactly_half =
        dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string_view::npos;
    if (!exactly_half || units % 2 == 1) ++units;
  }
  if (units > limit) Fail(out_of_range);
  if (!d.negative) return Value::CurrencyUnits(static_cast<std::int64_t>(units));
  return Value::CurrencyUnits(units == 0 ? 0 : -static_cast<std::int64_t>(units - 1) - 1);
}

Value DecimalValue(std::string_view text) {
  const DecimalText d = ParseDecimalText(text, "CDec");
  if (d.scale > 28) Fail("CDec keeps at most 28 places after the point");
  Magnitude96 magnitude;
  for (char c : d.digits) {
    if (!magnitude.AppendDigit(static_cast<unsigned>(c - '0'))) {
      Fail("CDec value out of the decimal range");
    }
  }
  Decimal dec;
  dec.lo = std::uint64_t{magnitude.words[1]} << 32 | magnitude.words[0];
  dec.hi = magnitude.words[2];
  dec.scale = static_cast<std::uint8_t>(d.scale);
  dec.negative = d.negative && !magnitude.IsZero();
  return Value::FromDecimal(dec);
}

Value DateValue(std::string_view s) {
  const std::string wrong_form = "CDate needs \"yyyy-mm-dd\" or \"yyyy-mm-dd hh:mm:ss\"";
  auto digits = [&](std::size_t at, std::size_t count) {
    int n = 0;
    for (std::size_t k = at; k < at + count; ++k) {
      if (k >= s.size() || !IsDigit(s[k])) Fail(wrong_form);
      n = n * 10 + (s[k] - '0');
    }
    return n;
  };
  if ((s.size() != 10 && s.size() != 19) || s[4] != '-' || s[7] != '-' ||
      (s.size() == 19 && (s[10] != ' ' || s[13] != ':' || s[16] != ':'))) {
    Fail(wrong_form);
  }
  const int year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
  int hour = 0, minute = 0, second = 0;
  if (s.size() == 19) {
    hour = digits(11, 2);
    minute = digits(14, 2);
    second = digits(17, 2);
  }
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 100 || month < 1 || month > 12 || day < 1 ||
      day > kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0) || hour > 23 ||
      minute > 59 || second > 59) {
    Fail("CDate: no such date or time: \"" + std::string(s) + "\"");
  }
  return Value::DateFromParts(year, month, day, hour, minute, second);
}

}  // namespace orbelin::host
