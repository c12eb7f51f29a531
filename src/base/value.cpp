#include "orbelin/value.hpp"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "base/text_util.hpp"
#include "base/value_text.hpp"
#include "orbelin/error.hpp"

namespace orbelin {
namespace {

using internal::AppendDecimal;

[[noreturn]] void Fail(std::int32_t number) { throw Error::FromNumber(number); }

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  std::int64_t year;
  int month;
  int day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2), m, d};
}

// The automation date epoch, 1899-12-30, in days from 1970-01-01.
constexpr std::int64_t kDateEpoch = -25569;
// Dates further than this many days from the epoch have no text.
constexpr double kMaxDateDays = 1e11;

void AppendPadded(std::u16string& out, std::int64_t n, int width) {
  std::u16string digits;
  AppendDecimal(digits, n < 0 ? -n : n);
  if (n < 0) out.push_back(u'-');
  for (int i = static_cast<int>(digits.size()); i < width; ++i) out.push_back(u'0');
  out.append(digits);
}

// An automation date: the whole part counts days from the epoch, and the
// fraction, taken without its sign, is the time of day (so -1.25 is
// 1899-12-29 06:00). Seconds are rounded to the nearest whole second.
void AppendDate(std::u16string& out, double days) {
  if (!(std::fabs(days) <= kMaxDateDays)) Fail(kErrOverflow);
  double whole = std::trunc(days);
  auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(days - whole) * 86400.0));
  std::int64_t day = static_cast<std::int64_t>(whole);
  if (seconds >= 86400) {
    seconds -= 86400;
    ++day;
  }
  const Civil c = CivilFromDays(day + kDateEpoch);
  AppendPadded(out, c.year, 4);
  out.push_back(u'-');
  AppendPadded(out, c.month, 2);
  out.push_back(u'-');
  AppendPadded(out, c.day, 2);
  if (seconds != 0) {
    out.push_back(u' ');
    AppendPadded(out, seconds / 3600, 2);
    out.push_back(u':');
    AppendPadded(out, seconds / 60 % 60, 2);
    out.push_back(u':');
    AppendPadded(out, seconds % 60, 2);
  }
}

// An infinity or a NaN has no SQL literal: written out ("inf", "nan") it
// would be read as a column name, so it has no text at all.
template <typename Float>
void AppendFloat(std::u16string& out, Float f) {
  if (!std::isfinite(f)) Fail(kErrOverflow);
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  out.append(buf, r.ptr);  // ASCII: widening each char is exact
}

void AppendCurrency(std::u16string& out, std::int64_t units) {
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

__extension__ typedef unsigned __int128 Uint128;

Uint128 Magnitude(const Decimal& d) { return (static_cast<Uint128>(d.hi) << 64) | d.lo; }

void AppendDecimalValue(std::u16string& out, const Decimal& d) {
  Uint128 mag = Magnitude(d);
  if (mag == 0) {
    out.push_back(u'0');
    return;
  }
  std::u16string digits;
  while (mag != 0) {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + static_cast<int>(mag % 10)));
    mag /= 10;
  }
  std::size_t scale = d.scale;
  if (digits.size() <= scale) digits.insert(0, scale - digits.size() + 1, u'0');
  std::u16string int_part = digits.substr(0, digits.size() - scale);
  std::u16string frac_part = digits.substr(digits.size() - scale);
  while (!frac_part.empty() && frac_part.back() == u'0') frac_part.pop_back();
  if (d.negative) out.push_back(u'-');
  out.append(int_part);
  if (!frac_part.empty()) {
    out.push_back(u'.');
    out.append(frac_part);
  }
}

double DecimalToDouble(const Decimal& d) {
  double v = static_cast<double>(Magnitude(d)) / std::pow(10.0, d.scale);
  return d.negative ? -v : v;
}

// Reads a decimal number: optional sign, digits with an optional fraction
// (at least one digit), optional exponent. Blanks at both ends are ignored.
std::optional<double> ParseNumber(std::u16string_view text) {
  text = internal::Trim(text);
  std::string ascii;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') ascii.push_back('-');
    ++i;
  }
  std::size_t digits = 0;
  auto take_digits = [&] {
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
      ascii.push_back(static_cast<char>(text[i++]));
      ++digits;
    }
  };
  take_digits();
  if (i < text.size() && text[i] == u'.') {
    ascii.push_back('.');
    ++i;
    take_digits();
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
    ascii.push_back('e');
    ++i;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
      ascii.push_back(static_cast<char>(text[i++]));
    }
    std::size_t before = digits;
    take_digits();
    if (digits == before) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double result = 0;
  auto r = std::from_chars(ascii.data(), ascii.data() + ascii.size(), result);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the sign of the overflow decides.
    bool tiny = ascii.find("e-") != std::string::npos;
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

// ---- Construction ----------------------------------------------------------

Value::Value(bool b) noexcept : kind_(kBoolean), data_(std::int64_t{b ? 1 : 0}) {}
Value::Value(std::int16_t i) noexcept : kind_(kInt16), data_(std::int64_t{i}) {}
Value::Value(std::int32_t i) noexcept : kind_(kInt32), data_(std::int64_t{i}) {}
Value::Value(double d) noexcept : kind_(kDouble), data_(d) {}
Value::Value(const char16_t* text) : kind_(kText), data_(std::u16string(text)) {}
Value::Value(std::u16string text) noexcept : kind_(kText), data_(std::move(text)) {}

Value Value::Null() noexcept { return Value(kNull, std::monostate{}); }
Value Value::Missing() noexcept { return ErrorCode(kParamNotFound); }
Value Value::ErrorCode(std::int32_t code) noexcept { return Value(kErrorCode, std::int64_t{code}); }
Value Value::Single(float f) noexcept { return Value(kSingle, static_cast<double>(f)); }
Value Value::Byte(std::uint8_t b) noexcept { return Value(kByte, std::int64_t{b}); }
Value Value::IntPtr(std::int64_t i) noexcept { return Value(kIntPtr, i); }
Value Value::CurrencyUnits(std::int64_t units) noexcept { return Value(kCurrency, units); }
Value Value::Date(double days) noexcept { return Value(kDate, days); }
Value Value::FromDecimal(const Decimal& d) noexcept { return Value(kDecimal, d); }

Value Value::DateFromParts(int year, int month, int day, int hour, int minute, int second) {
  const double days = static_cast<double>(DaysFromCivil(year, month, day) - kDateEpoch);
  const double time = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
  // Before the epoch the time of day still counts forwards from midnight.
  return Date(days < 0 && time != 0 ? days - time : days + time);
}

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
  std::int64_t count = data.bounds.empty() ? 0 : 1;
  for (const ArrayBound& b : data.bounds) count *= b.length();
  if (count != static_cast<std::int64_t>(data.elements.size())) Fail(kErrSubscriptOutOfRange);
  for (Value& e : data.elements) {
    e = e.Own();
    if (data.element_kind != kVariant && e.kind() != data.element_kind) Fail(kErrTypeMismatch);
  }
  const auto kind = static_cast<ValueKind>(kArray | data.element_kind);
  return Value(kind, std::make_shared<const ArrayData>(std::move(data)));
}

Value Value::Ref(Value& target) noexcept { return Value(kEmpty, &target); }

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

// ---- Conversions ------------------------------------------------------------

std::u16string TextForm(const Value& v) {
  if (v.kind() == kText) return v.text();
  std::u16string out;
  internal::AppendTextForm(out, v);
  return out;
}

void internal::AppendTextForm(std::u16string& out, const Value& v) {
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
      AppendFloat(out, static_cast<float>(v.real()));
      return;
    case kDouble:
      AppendFloat(out, v.real());
      return;
    case kCurrency:
      AppendCurrency(out, v.currency_units());
      return;
    case kDate:
      AppendDate(out, v.real());
      return;
    case kText:
      out.append(v.text());
      return;
    case kDecimal:
      AppendDecimalValue(out, v.decimal());
      return;
    default:  // arrays, objects, error codes, records, data objects
      Fail(kErrTypeMismatch);
  }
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
      return Magnitude(v.decimal()) != 0;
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
      return RoundToInt32(static_cast<double>(v.currency_units()) / 10000.0);
    case kDecimal:
      return RoundToInt32(DecimalToDouble(v.decimal()));
    case kText:
      if (auto n = ParseNumber(v.text())) return RoundToInt32(*n);
      Fail(kErrTypeMismatch);
    default:
      Fail(kErrTypeMismatch);
  }
}

}  // namespace orbelin
