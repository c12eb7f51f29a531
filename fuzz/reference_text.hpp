// The second implementation's own text rules, written apart from the library
// so that a fault in the library's is caught by the comparison instead of
// being shared by both sides: the text forms of numbers, dates and Booleans,
// the conversion to Boolean, case folding and the word test. Each takes
// another road than the library: the C library's number formatting and
// reading, a calendar walked year by year, the C library's Unicode case
// mappings.
#ifndef ORBELIN_FUZZ_REFERENCE_TEXT_HPP_
#define ORBELIN_FUZZ_REFERENCE_TEXT_HPP_

#include <locale.h>
#include <wctype.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "orbelin/error.hpp"
#include "orbelin/value.hpp"

namespace orbelin::reference {

// ---- Letters and words ----------------------------------------------------------

inline std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
  return s;
}

// Simple case folding of one 16-bit unit, from the C library's Unicode
// mappings: lower case of upper case. Unicode gives U+0130 and U+0131 (the
// Turkish dotted and dotless I) only Turkic foldings, so they stay as they
// are; surrogates and mappings beyond the basic plane stay as well.
inline char16_t Fold(char16_t c) {
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  if (utf8 == locale_t{}) {
    std::fputs("reference: the C.UTF-8 locale is missing\n", stderr);
    std::abort();
  }
  if (c == 0x130 || c == 0x131 || (c >= 0xD800 && c <= 0xDFFF)) return c;
  const wint_t upper = towupper_l(c, utf8);
  const wint_t lower = towlower_l(upper > 0xFFFF ? wint_t{c} : upper, utf8);
  return lower > 0xFFFF ? c : static_cast<char16_t>(lower);
}

inline bool SameNoCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

inline std::u16string Folded(std::u16string_view s) {
  std::u16string out;
  for (char16_t c : s) out += Fold(c);
  return out;
}

// Letters and digits of ASCII, "_" and everything from U+0080 up.
inline bool IsWordChar(char16_t c) {
  return c >= 0x80 || c == u'_' || std::isalnum(static_cast<unsigned char>(c)) != 0;
}

// ---- Numbers ----------------------------------------------------------------------

inline std::u16string Widen(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

inline std::u16string IntegerText(std::int64_t n) {
  std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::u16string digits;
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + m % 10));
    m /= 10;
  } while (m != 0);
  return n < 0 ? u"-" + digits : digits;
}

// The shortest text that reads back as the same number, in plain or
// exponent notation, whichever is shorter (plain on a tie): 1.5, 1e+20,
// 0.001, 1e-04, 123456. F is float or double; an infinity or a NaN has no
// text.
template <typename F>
std::u16string FloatText(F f) {
  if (!std::isfinite(f)) throw Error::FromNumber(kErrOverflow);
  const bool negative = std::signbit(f);
  if (f == 0) return negative ? u"-0" : u"0";
  auto reads_back = [f](const std::string& text) {
    if constexpr (sizeof(F) == sizeof(float)) return std::strtof(text.c_str(), nullptr) == f;
    return std::strtod(text.c_str(), nullptr) == f;
  };
  // For each count of digits, the correctly rounded digits and, where the
  // number's rounding interval is wider above it, the next digits up.
  std::string digits;
  int exponent = 0;
  for (int precision = 1; precision <= 17 && digits.empty(); ++precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(std::fabs(f)));
    std::string mantissa;
    const char* p = buf;
    for (; *p != 'e'; ++p) {
      if (*p != '.') mantissa += *p;
    }
    const int e = std::atoi(p + 1);
    std::string up = mantissa;
    int e_up = e;
    int k = static_cast<int>(up.size()) - 1;
    while (k >= 0 && up[static_cast<std::size_t>(k)] == '9')
      up[static_cast<std::size_t>(k--)] = '0';
    if (k < 0) {
      up = "1" + up.substr(0, up.size() - 1);
      ++e_up;
    } else {
      ++up[static_cast<std::size_t>(k)];
    }
    auto text = [negative](const std::string& m, int x) {
      return (negative ? "-" : "") + m.substr(0, 1) + "." + m.substr(1) + "e" + std::to_string(x);
    };
    if (reads_back(text(mantissa, e))) {
      digits = mantissa;
      exponent = e;
    } else if (reads_back(text(up, e_up))) {
      digits = up;
      exponent = e_up;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int n = static_cast<int>(digits.size());

  // Plain notation writes a whole number with all its digits, exactly, as
  // printf's %.0f does: 2^64 is 18446744073709551616, not ...552000.
  std::string plain;
  if (exponent >= n - 1) {
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(f)));
    plain = buf;
  } else if (exponent >= 0) {
    plain = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  } else {
    plain = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  }
  std::string scientific = digits.substr(0, 1);
  if (n > 1) scientific += "." + digits.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  scientific += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);
  const std::string& shorter = plain.size() <= scientific.size() ? plain : scientific;
  return Widen((negative ? "-" : "") + shorter);
}

// A number of whole units and `scale` decimal places, the places' trailing
// zeros dropped: 15000 with 4 places is 1.5.
inline std::u16string ScaledText(std::u16string digits, std::size_t scale, bool negative) {
  if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), u'0');
  std::u16string whole = digits.substr(0, digits.size() - scale);
  std::u16string places = digits.substr(digits.size() - scale);
  while (!places.empty() && places.back() == u'0') places.pop_back();
  std::u16string out = negative ? u"-" : u"";
  out += whole;
  if (!places.empty()) out += u"." + places;
  return out;
}

inline std::u16string CurrencyText(std::int64_t units) {
  const std::u16string all = IntegerText(units);
  const bool negative = all[0] == u'-';
  return ScaledText(negative ? all.substr(1) : all, 4, negative);
}

// The 96-bit magnitude in decimal, by long division of its three 32-bit words.
inline std::u16string DecimalText(const Decimal& d) {
  std::uint32_t words[3] = {d.hi, static_cast<std::uint32_t>(d.lo >> 32),
                            static_cast<std::uint32_t>(d.lo)};
  std::u16string digits;
  while (words[0] != 0 || words[1] != 0 || words[2] != 0) {
    std::uint64_t rest = 0;
    for (std::uint32_t& w : words) {
      const std::uint64_t part = (rest << 32) | w;
      w = static_cast<std::uint32_t>(part / 10);
      rest = part % 10;
    }
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + rest));
  }
  if (digits.empty()) return u"0";
  return ScaledText(digits, d.scale, d.negative);
}

// ---- Dates -------------------------------------------------------------------------

inline bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

inline std::u16string Padded(std::int64_t n, std::size_t width) {
  std::u16string digits = IntegerText(n < 0 ? -n : n);
  if (digits.size() < width) digits.insert(0, width - digits.size(), u'0');
  return n < 0 ? u"-" + digits : digits;
}

// An automation date: days since 1899-12-30, the fraction without its sign
// being the time of day, rounded to the second (a time that rounds to 24:00
// is midnight of the next day). The calendar is walked from 1900-01-01 in
// 400-year cycles of 146097 days, then year by year and month by month.
inline std::u16string DateText(double days) {
  if (!(std::fabs(days) <= 1e11)) throw Error::FromNumber(kErrOverflow);
  const double whole = std::trunc(days);
  std::int64_t day = static_cast<std::int64_t>(whole);
  std::int64_t seconds = std::llround(std::fabs(days - whole) * 86400.0);
  if (seconds == 86400) {
    seconds = 0;
    ++day;
  }
  std::int64_t n = day - 2;  // days since 1900-01-01
  std::int64_t year = 1900 + 400 * (n >= 0 ? n / 146097 : -((-n + 146096) / 146097));
  n -= (year - 1900) / 400 * 146097;
  while (n >= (IsLeap(year) ? 366 : 365)) n -= IsLeap(year++) ? 366 : 365;
  static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int month = 0;
  for (;; ++month) {
    const int length = kMonthDays[month] + (month == 1 && IsLeap(year));
    if (n < length) break;
    n -= length;
  }
  std::u16string out = Padded(year, 4) + u"-" + Padded(month + 1, 2) + u"-" + Padded(n + 1, 2);
  if (seconds != 0) {
    out += u" " + Padded(seconds / 3600, 2) + u":" + Padded(seconds / 60 % 60, 2) + u":" +
           Padded(seconds % 60, 2);
  }
  return out;
}

// ---- Values ------------------------------------------------------------------------

// What appending v to a text adds; Error 13 for what has no text.
inline std::u16string TextForm(const Value& value) {
  const Value& v = value.deref();
  switch (v.kind()) {
    case kEmpty:
    case kNull:
      return u"";
    case kText:
      return v.text();
    case kInt16:
    case kInt32:
    case kByte:
    case kIntPtr:
      return IntegerText(v.integer());
    case kBoolean:
      return v.boolean() ? u"True" : u"False";
    case kSingle:
      return FloatText(static_cast<float>(v.real()));
    case kDouble:
      return FloatText(v.real());
    case kCurrency:
      return CurrencyText(v.currency_units());
    case kDate:
      return DateText(v.real());
    case kDecimal:
      return DecimalText(v.decimal());
    default:
      throw Error::FromNumber(kErrTypeMismatch);
  }
}

// The same, except that null fails with Error 94.
inline std::u16string ToText(const Value& v) {
  if (v.kind() == kNull) throw Error::FromNumber(kErrInvalidUseOfNull);
  return reference::TextForm(v);
}

// A text read as a number: blanks around it, an optional sign, digits with
// an optional fraction (one digit at least), an optional exponent. Whether it
// is zero is what the C library's reading of it says, an overflow being
// infinite and an underflow zero.
inline bool ReadsAsNonZero(std::u16string_view text, bool& non_zero) {
  const std::u16string_view t = Trim(text);
  std::size_t i = 0, digits = 0;
  auto digit = [&] { return i < t.size() && t[i] >= u'0' && t[i] <= u'9'; };
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
  for (; digit(); ++i) ++digits;
  if (i < t.size() && t[i] == u'.') {
    for (++i; digit(); ++i) ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
    ++i;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) ++i;
    if (!digit()) return false;
    while (digit()) ++i;
  }
  if (i != t.size()) return false;
  const std::string ascii(t.begin(), t.end());
  non_zero = std::strtod(ascii.c_str(), nullptr) != 0;
  return true;
}

inline bool ToBoolean(const Value& value) {
  const Value& v = value.deref();
  switch (v.kind()) {
    case kBoolean:
      return v.boolean();
    case kEmpty:
      return false;
    case kNull:
      throw Error::FromNumber(kErrInvalidUseOfNull);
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
      return v.decimal().hi != 0 || v.decimal().lo != 0;
    case kText: {
      const std::u16string_view t = Trim(v.text());
      if (SameNoCase(t, u"true")) return true;
      if (SameNoCase(t, u"false")) return false;
      bool non_zero = false;
      if (ReadsAsNonZero(t, non_zero)) return non_zero;
      throw Error::FromNumber(kErrTypeMismatch);
    }
    default:
      throw Error::FromNumber(kErrTypeMismatch);
  }
}

}  // namespace orbelin::reference

#endif  // ORBELIN_FUZZ_REFERENCE_TEXT_HPP_
