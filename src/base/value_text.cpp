// The text forms of Values: dates, floats, currency and decimals, and the
// text form of a whole Value built from them.
#include "base/value_text.hpp"

#include <charconv>
#include <cmath>

#include "base/text_util.hpp"
#include "base/value_calendar.hpp"
#include "base/value_decimal.hpp"
#include "orbelin/error.hpp"

namespace orbelin::internal {
namespace {

void AppendPadded(std::u16string& out, std::int64_t n, int width) {
  std::u16string digits;
  AppendDecimal(digits, n < 0 ? -n : n);
  if (n < 0) out.push_back(u'-');
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out.push_back(u'0');
  out.append(digits);
}

// An infinity or a NaN has no SQL literal: written out ("inf", "nan") it
// would be read as a column name, so it has no text at all.
template <typename Float>
void AppendFinite(std::u16string& out, Float f) {
  if (!std::isfinite(f)) throw Error::FromNumber(kErrOverflow);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  out.append(buf, r.ptr);  // ASCII: widening each char is exact
}

}  // namespace

void AppendDateText(std::u16string& out, double days) {
  const DateAndTime t = SplitAutomationDate(days);
  const CivilDate c = CivilFromDays(t.day);
  AppendPadded(out, c.year, 4);
  out.push_back(u'-');
  AppendPadded(out, c.month, 2);
  out.push_back(u'-');
  AppendPadded(out, c.day, 2);
  if (t.second != 0) {
    out.push_back(u' ');
    AppendPadded(out, t.second / 3600, 2);
    out.push_back(u':');
    AppendPadded(out, t.second / 60 % 60, 2);
    out.push_back(u':');
    AppendPadded(out, t.second % 60, 2);
  }
}

void AppendFloatText(std::u16string& out, double d) { AppendFinite(out, d); }
void AppendFloatText(std::u16string& out, float f) { AppendFinite(out, f); }

void AppendCurrencyText(std::u16string& out, std::int64_t units) {
  const bool negative = units < 0;
  const std::uint64_t mag =
      negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
  if (negative) out.push_back(u'-');
  AppendDecimal(out, static_cast<std::int64_t>(mag / 10000));
  std::uint64_t frac = mag % 10000;
  if (frac != 0) {
    char16_t digits[4];
    for (int i = 3; i >= 0; --i, frac /= 10) digits[i] = static_cast<char16_t>(u'0' + frac % 10);
    int n = 4;
    while (digits[n - 1] == u'0') --n;
    out.push_back(u'.');
    out.append(digits, n);
  }
}

void AppendDecimalText(std::u16string& out, const Decimal& d) {
  const Uint96 magnitude = MagnitudeOf(d);
  if (magnitude.is_zero()) {
    out.push_back(u'0');
    return;
  }
  char16_t digits[kMaxDecimalDigits];
  const std::size_t count = DecimalDigits(magnitude, digits);
  // Zeros in front until there is a digit before the point: 0.005 at scale 3.
  const std::size_t scale = d.scale;
  const std::size_t zeros = count <= scale ? scale - count + 1 : 0;
  std::u16string padded(zeros, u'0');
  padded.append(digits, count);
  const std::u16string_view all = padded;
  std::u16string_view fraction = all.substr(all.size() - scale);
  while (!fraction.empty() && fraction.back() == u'0') fraction.remove_suffix(1);
  if (d.negative) out.push_back(u'-');
  out.append(all.substr(0, all.size() - scale));
  if (!fraction.empty()) {
    out.push_back(u'.');
    out.append(fraction);
  }
}

void AppendTextForm(std::u16string& out, const Value& v) {
  switch (v.kind()) {
    case kEmpty:
    case kNull:
      return;
    case kInt16:
    case kInt32:
    case kByte:
    case kIntPtr:
      AppendDecimal(out, v.integer());
      return;
    case kBoolean:
      out.append(v.boolean() ? u"True" : u"False");
      return;
    case kSingle:
      AppendFloatText(out, static_cast<float>(v.real()));
      return;
    case kDouble:
      AppendFloatText(out, v.real());
      return;
    case kCurrency:
      AppendCurrencyText(out, v.currency_units());
      return;
    case kDate:
      AppendDateText(out, v.real());
      return;
    case kText:
      out.append(v.text());
      return;
    case kDecimal:
      AppendDecimalText(out, v.decimal());
      return;
    default:  // arrays, objects, error codes, records, data objects
      throw Error::FromNumber(kErrTypeMismatch);
  }
}

}  // namespace orbelin::internal
