// Writes Values as call-script literals. Each element kind has the form the
// language reads it in; the whole literal is then read back by the parser and
// must make the same Value, so what is printed always makes what was printed.
#include "value_literal.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "script_parser.hpp"

namespace orbelin::host {
namespace {

// A number in the shortest form that reads back as the same number; always
// with a point or an exponent, so that the parser reads a real (and "-0.0"
// keeps its sign).
template <typename Real>
std::optional<std::string> RealText(Real r) {
  if (!std::isfinite(r)) return std::nullopt;
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, r);
  if (ec != std::errc()) return std::nullopt;
  std::string text(buffer, end);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

// The 96-bit magnitude is divided by ten in 32-bit words, so no wider
// integer type is needed.
std::string DecimalText(const Decimal& d) {
  std::uint32_t words[3] = {d.hi, static_cast<std::uint32_t>(d.lo >> 32),
                            static_cast<std::uint32_t>(d.lo)};
  std::string digits;
  while (words[0] != 0 || words[1] != 0 || words[2] != 0) {
    std::uint64_t remainder = 0;
    for (std::uint32_t& w : words) {
      const std::uint64_t current = (remainder << 32) | w;
      w = static_cast<std::uint32_t>(current / 10);
      remainder = current % 10;
    }
    digits.insert(digits.begin(), static_cast<char>('0' + remainder));
  }
  if (digits.size() <= d.scale) digits.insert(0, d.scale - digits.size() + 1, '0');
  if (d.scale > 0) digits.insert(digits.size() - d.scale, 1, '.');
  return (d.negative ? "-" : "") + digits;
}

namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::string Call(std::string_view function, std::string_view argument) {
  return std::string(function) + "(" + std::string(argument) + ")";
}

// The constant or ChrW(n) that writes a unit a quoted literal must not hold:
// a line break or another control character, a separator some readers take
// for a line break, a lone surrogate (which UTF-8 cannot carry); nullptr
// for a unit a literal holds as it is. pair_follows: a low surrogate follows.
std::optional<std::string> UnitConstant(char16_t c, bool pair_follows) {
  switch (c) {
    case u'\r':
      return "vbCr";
    case u'\n':
      return "vbLf";
    case u'\t':
      return "vbTab";
    case u'\0':
      return "vbNullChar";
    default:
      break;
  }
  const bool lone_surrogate =
      (c >= 0xD800 && c <= 0xDBFF && !pair_follows) || (c >= 0xDC00 && c <= 0xDFFF);
  if (c < 0x20 || c == 0x85 || c == 0x2028 || c == 0x2029 || lone_surrogate) {
    return Call("ChrW", std::to_string(static_cast<unsigned>(c)));
  }
  return std::nullopt;
}

// A text as quoted runs and constants joined with '&':
// "a" & vbCrLf & "b", "" for the empty text.
std::string TextLiteral(std::u16string_view text) {
  std::string out;
  std::u16string run;
  const auto add = [&](const std::string& piece) { out += (out.empty() ? "" : " & ") + piece; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool pair_follows = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    auto constant = UnitConstant(c, pair_follows);
    if (!constant) {
      run += c;
      if (c >= 0xD800 && c <= 0xDBFF) run += text[++i];
      continue;
    }
    if (!run.empty()) add(Quoted(ToUtf8(run)));
    run.clear();
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      constant = "vbCrLf";
      ++i;
    }
    add(*constant);
  }
  if (!run.empty() || out.empty()) add(Quoted(ToUtf8(run)));
  return out;
}

std::optional<std::string> Written(const Value& v);

// A one-dimensional array of Values: Array(...) or ArrayFrom(lower, ...).
std::optional<std::string> WrittenArray(const Value& v) {
  const ArrayData& a = v.array();
  if (a.bounds.size() != 1) return std::nullopt;
  const std::int32_t lower = a.bounds[0].lower;
  std::string out = lower == 0 ? "Array(" : "ArrayFrom(" + std::to_string(lower);
  bool first = lower == 0;
  for (const Value& element : a.elements) {
    const auto literal = Written(element);
    if (!literal) return std::nullopt;
    out += first ? "" : ", ";
    out += *literal;
    first = false;
  }
  return out + ")";
}

// The literal of v as the language writes its kind; nullopt for a kind it
// cannot write. Whether it reads back the same is checked by LiteralOf.
std::optional<std::string> Written(const Value& v) {
  if (v.is_array()) return v.kind() == kArray + kVariant ? WrittenArray(v) : std::nullopt;
  switch (v.kind()) {
    case kEmpty:
      return "Empty";
    case kNull:
      return "Null";
    case kBoolean:
      return v.boolean() ? "True" : "False";
    case kInt32:
      return std::to_string(v.integer());
    case kInt16:
      return Call("CInt", std::to_string(v.integer()));
    case kByte:
      return Call("CByte", std::to_string(v.integer()));
    case kIntPtr:
      return Call("CIntPtr", std::to_string(v.integer()));
    case kErrorCode:
      return Call("CErr", std::to_string(v.error_code()));
    case kSingle: {
      const auto text = RealText(static_cast<float>(v.real()));
      if (!text) return std::nullopt;
      return Call("CSng", *text);
    }
    case kDouble: {
      const auto text = RealText(v.real());
      if (!text) return std::nullopt;
      return Call("CDbl", *text);
    }
    case kCurrency:
      return Call("CCur", Quoted(ToUtf8(TextForm(v))));
    case kDecimal:
      return Call("CDec", Quoted(DecimalText(v.decimal())));
    case kDate:
      try {
        return Call("CDate", Quoted(ToUtf8(TextForm(v))));
      } catch (const Error&) {
        return std::nullopt;  // too far from 1899 to have a text
      }
    case kText:
      return TextLiteral(v.text());
    case kObject:
      if (v.object() == nullptr) return "Nothing";
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> LiteralOf(const Value& v) {
  auto literal = Written(v);
  if (!literal) return std::nullopt;
  try {
    const Statement s = ParseLine("Print " + *literal);
    if (s.kind != Statement::Kind::kPrint || s.args.size() != 1 ||
        s.args[0].kind != Argument::Kind::kValue || !(s.args[0].value == v)) {
      return std::nullopt;
    }
  } catch (const SyntaxError&) {
    return std::nullopt;  // beyond what a line can hold (nested too deep, a date before 100)
  }
  return literal;
}

}  // namespace orbelin::host
