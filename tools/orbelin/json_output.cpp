// Writes Values, errors and syntax errors as the JSON objects of --format json.
#include "json_output.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <system_error>

#include "orbelin/text.hpp"
#include "orbelin/value_visit.hpp"
#include "value_literal.hpp"

namespace orbelin::host {
namespace {

void AppendEscape(std::string& out, unsigned unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[unit >> shift & 0xF];
}

// Shortest round-trip digits; JSON has no NaN or infinities, so those are
// strings.
template <typename Real>
std::string JsonReal(Real r) {
  if (std::isnan(r)) return "\"NaN\"";
  if (std::isinf(r)) return r > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, r);
  return std::string(buffer, result.ptr);
}

// Appends n with at least width digits, and then `after` unless it is 0.
void AppendPadded(std::string& out, std::int64_t n, std::size_t width, char after = 0) {
  if (n < 0) out += '-';
  const std::string digits = std::to_string(n < 0 ? -n : n);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
  if (after != 0) out += after;
}

// YYYY-MM-DD, then THH:MM:SS when the time is not midnight, then .fff when
// the milliseconds are not 0. The calendar is computed here, for every
// year a date can hold (std::chrono's years stop at 32767).
std::string DateText(double days) {
  using namespace std::chrono;
  const auto moment = round<milliseconds>(Date{days}.moment());
  const std::int64_t ms = moment.time_since_epoch().count();
  constexpr std::int64_t kMsPerDay = 86400000;
  std::int64_t day = ms / kMsPerDay;
  std::int64_t of_day = ms % kMsPerDay;
  if (of_day < 0) {
    of_day += kMsPerDay;
    --day;
  }
  // Days from 1970-01-01 to year, month and day (proleptic Gregorian).
  const std::int64_t z = day + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2);
  std::string text;
  AppendPadded(text, y, 4, '-');
  AppendPadded(text, m, 2, '-');
  AppendPadded(text, d, 2);
  if (of_day != 0) {
    text += 'T';
    AppendPadded(text, of_day / 3600000, 2, ':');
    AppendPadded(text, of_day / 60000 % 60, 2, ':');
    AppendPadded(text, of_day / 1000 % 60, 2);
    if (of_day % 1000 != 0) {
      text += '.';
      AppendPadded(text, of_day % 1000, 3);
    }
  }
  return text;
}

std::string Typed(std::string_view type, const std::string& value) {
  return "{\"type\":\"" + std::string(type) + "\",\"value\":" + value + "}";
}

std::string Quoted(const std::string& ascii) { return "\"" + ascii + "\""; }

}  // namespace

std::string JsonString(std::u16string_view text) {
  std::string out = "\"";
  std::size_t run = 0;  // start of the units not yet written
  const auto flush = [&](std::size_t end) {
    out += ToUtf8(text.substr(run, end - run));
    run = end;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      ++i;  // a pair: written as its character
      continue;
    }
    const bool lone = c >= 0xD800 && c <= 0xDFFF;
    // U+0085, U+2028 and U+2029 are escaped too: readers that split lines on
    // them would cut a JSON line in two.
    if (c >= 0x20 && c != u'"' && c != u'\\' && c != 0x85 && c != 0x2028 && c != 0x2029 && !lone)
      continue;
    flush(i);
    run = i + 1;
    switch (c) {
      case u'"':
        out += "\\\"";
        break;
      case u'\\':
        out += "\\\\";
        break;
      case u'\n':
        out += "\\n";
        break;
      case u'\r':
        out += "\\r";
        break;
      case u'\t':
        out += "\\t";
        break;
      default:
        AppendEscape(out, c);
    }
  }
  flush(text.size());
  return out + "\"";
}

std::string JsonValue(const Value& v) {
  if (v.is_array()) {
    const ArrayData& a = v.array();
    if (v.kind() != kArray + kVariant || a.bounds.size() != 1) {
      throw Error::FromNumber(kErrTypeMismatch);
    }
    std::string out =
        "{\"type\":\"array\",\"lower\":" + std::to_string(a.bounds[0].lower) + ",\"value\":[";
    for (std::size_t i = 0; i < a.elements.size(); ++i) {
      out += (i == 0 ? "" : ",") + JsonValue(a.elements[i]);
    }
    return out + "]}";
  }
  switch (v.kind()) {
    case kEmpty:
      return "{\"type\":\"empty\"}";
    case kNull:
      return "{\"type\":\"null\"}";
    case kBoolean:
      return Typed("boolean", v.boolean() ? "true" : "false");
    case kByte:
      return Typed("byte", std::to_string(v.integer()));
    case kInt16:
      return Typed("int16", std::to_string(v.integer()));
    case kInt32:
      return Typed("int32", std::to_string(v.integer()));
    case kIntPtr:  // a string: a JSON number past 2^53 loses digits in many readers
      return Typed("intptr", Quoted(std::to_string(v.integer())));
    case kCurrency:
      return Typed("currency", Quoted(ToUtf8(TextForm(v))));
    case kDecimal:
      return Typed("decimal", Quoted(DecimalText(v.decimal())));
    case kSingle:
      return Typed("single", JsonReal(static_cast<float>(v.real())));
    case kDouble:
      return Typed("double", JsonReal(v.real()));
    case kDate:
      return Typed("date", Quoted(DateText(v.real())));
    case kText:
      return Typed("text", JsonString(v.text()));
    case kErrorCode:
      return Typed("error", std::to_string(v.error_code()));
    case kObject:  // the null object reference has a form, as it has a literal
      if (v.object() == nullptr) return "{\"type\":\"nothing\"}";
      throw Error::FromNumber(kErrTypeMismatch);
    default:  // records, data objects
      throw Error::FromNumber(kErrTypeMismatch);
  }
}

void JsonPrinter::Print(std::size_t line, const Value& v) {
  const std::string value = JsonValue(v);  // first: a failure writes nothing
  out_ << "{\"line\":" << line << ",\"print\":" << value << "}\n";
}

std::string JsonErrorLine(std::size_t line, const Error& e) {
  return "{\"line\":" + std::to_string(line) +
         ",\"error\":{\"number\":" + std::to_string(e.number()) +
         ",\"description\":" + JsonString(e.description()) + "}}";
}

std::string JsonSyntaxErrorLine(std::size_t line, std::string_view message) {
  return "{\"line\":" + std::to_string(line) +
         ",\"syntax_error\":" + JsonString(FromUtf8(message)) + "}";
}

}  // namespace orbelin::host
