#include "script_parser.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

#include "automation/type_library.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace orbelin::host {
namespace {

[[noreturn]] void Fail(const std::string& message) { throw SyntaxError(message); }

// Wide enough for a decimal's 96-bit magnitude and for currency units.
__extension__ typedef unsigned __int128 U128;
__extension__ typedef __int128 I128;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c); }

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

bool LessNoCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

struct Token {
  enum class Kind { kName, kVariable, kText, kNumber, kComma, kEquals, kOpen, kClose, kEnd };
  Kind kind = Kind::kEnd;
  std::string text;  // a name or number as written; a text literal decoded
};

std::string Describe(const Token& t) {
  switch (t.kind) {
    case Token::Kind::kName:
      return "'" + t.text + "'";
    case Token::Kind::kVariable:
      return "'$" + t.text + "'";
    case Token::Kind::kText:
      return "a text literal";
    case Token::Kind::kNumber:
      return "'" + t.text + "'";
    case Token::Kind::kComma:
      return "','";
    case Token::Kind::kEquals:
      return "'='";
    case Token::Kind::kOpen:
      return "'('";
    case Token::Kind::kClose:
      return "')'";
    case Token::Kind::kEnd:
      return "the end of the line";
  }
  return "?";
}

// Splits a line into tokens; a "'" outside a text literal ends the line.
std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size() || line[i] == '\'') break;
    const char c = line[i];
    Token t;
    if (c == '"') {
      t.kind = Token::Kind::kText;
      ++i;
      while (true) {
        if (i == line.size()) Fail("text literal without its closing '\"'");
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            t.text += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t.text += line[i++];
      }
    } else if (c == '$') {
      t.kind = Token::Kind::kVariable;
      ++i;
      const std::size_t start = i;
      while (i < line.size() && IsNameChar(line[i])) ++i;
      if (i == start) Fail("'$' without a variable name");
      t.text = line.substr(start, i - start);
    } else if (IsNameStart(c)) {
      t.kind = Token::Kind::kName;
      const std::size_t start = i;
      while (i < line.size() && IsNameChar(line[i])) ++i;
      t.text = line.substr(start, i - start);
    } else if (IsDigit(c) || (c == '-' && i + 1 < line.size() && IsDigit(line[i + 1]))) {
      t.kind = Token::Kind::kNumber;
      const std::size_t start = i;
      if (c == '-') ++i;
      while (i < line.size() && IsDigit(line[i])) ++i;
      if (i < line.size() && line[i] == '.') {
        ++i;
        if (i == line.size() || !IsDigit(line[i])) Fail("a digit must follow the '.' of a number");
        while (i < line.size() && IsDigit(line[i])) ++i;
      }
      if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
        ++i;
        if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
        if (i == line.size() || !IsDigit(line[i]))
          Fail("a digit must follow the exponent of a number");
        while (i < line.size() && IsDigit(line[i])) ++i;
      }
      if (i < line.size() && IsNameChar(line[i])) {
        Fail("unexpected '" + std::string(1, line[i]) + "' after a number");
      }
      t.text = line.substr(start, i - start);
    } else if (c == ',') {
      t.kind = Token::Kind::kComma;
      ++i;
    } else if (c == '=') {
      t.kind = Token::Kind::kEquals;
      ++i;
    } else if (c == '(') {
      t.kind = Token::Kind::kOpen;
      ++i;
    } else if (c == ')') {
      t.kind = Token::Kind::kClose;
      ++i;
    } else {
      // Show a character outside ASCII whole, not as its first byte.
      std::size_t end = i + 1;
      while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) ++end;
      const bool printable = static_cast<unsigned char>(c) >= 0x80 || (c > ' ' && c < 0x7F);
      Fail("unexpected character " +
           (printable ? "'" + std::string(line.substr(i, end - i)) + "'"
                      : "of code " + std::to_string(static_cast<unsigned char>(c))));
    }
    tokens.push_back(std::move(t));
  }
  tokens.push_back(Token{});
  return tokens;
}

// A number literal: a 32-bit integer, or a double when it has a "." or an
// exponent.
Value NumberValue(const std::string& text) {
  if (text.find_first_of(".eE") == std::string::npos) {
    errno = 0;
    char* end = nullptr;
    const long long n = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || n < std::numeric_limits<std::int32_t>::min() ||
        n > std::numeric_limits<std::int32_t>::max()) {
      Fail("integer " + text + " is outside the 32-bit range");
    }
    return Value(static_cast<std::int32_t>(n));
  }
  errno = 0;
  char* end = nullptr;
  const double d = std::strtod(text.c_str(), &end);
  if (errno == ERANGE && std::isinf(d))
    Fail("number " + text + " is outside the range of a double");
  return Value(d);
}

struct EnumName {
  std::string name;  // in lower case
  std::int32_t value;
};

// Every enumeration member of the type library, sorted by name for a binary
// search. Among members of the same name in any case, the first listed wins.
const std::vector<EnumName>& EnumNames() {
  static const std::vector<EnumName> names = [] {
    std::vector<EnumName> all;
    for (const auto& e : automation::TypeLibrary().enums) {
      for (const auto& m : e.members) all.push_back({Lower(ToUtf8(m.name)), m.value});
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const EnumName& a, const EnumName& b) { return a.name < b.name; });
    return all;
  }();
  return names;
}

std::optional<std::int32_t> EnumMember(std::string_view name) {
  const auto& names = EnumNames();
  const auto it =
      std::lower_bound(names.begin(), names.end(), name,
                       [](const EnumName& e, std::string_view n) { return LessNoCase(e.name, n); });
  if (it != names.end() && EqualsNoCase(it->name, name)) return it->value;
  return std::nullopt;
}

// A number as the conversions take it: integers exactly, reals as doubles.
struct Number {
  bool integral = false;
  std::int64_t integer = 0;
  double real = 0;
};

std::optional<Number> NumberOf(const Value& v) {
  switch (v.kind()) {
    case kInt16:
    case kInt32:
    case kByte:
    case kIntPtr:
      return Number{true, v.integer(), static_cast<double>(v.integer())};
    case kSingle:
    case kDouble:
      return Number{false, 0, v.real()};
    default:
      return std::nullopt;
  }
}

// The integer a conversion function makes of a number: reals rounded half to
// even, as the automation conversions do; nullopt outside [low, high].
std::optional<std::int64_t> RoundedInRange(const Number& n, std::int64_t low, std::int64_t high) {
  if (n.integral) {
    if (n.integer < low || n.integer > high) return std::nullopt;
    return n.integer;
  }
  const double r = std::nearbyint(n.real);
  if (!(r >= static_cast<double>(low) && r <= static_cast<double>(high))) return std::nullopt;
  // high may not be exact as a double (the 64-bit limit): check the cast.
  if (r >= 9223372036854775807.0) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

// Parses "[-]digits[.digits]" into its digits and the count after the point.
struct DecimalText {
  bool negative = false;
  std::string digits;  // all digits, without the point
  int scale = 0;
};

DecimalText ParseDecimalText(std::string_view s, const char* function) {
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
      Fail(std::string(function) + " needs a decimal text such as \"12.34\"");
    }
  }
  if (d.digits.empty()) Fail(std::string(function) + " needs a decimal text such as \"12.34\"");
  return d;
}

Value CurrencyValue(std::string_view text) {
  const DecimalText d = ParseDecimalText(text, "CCur");
  // Currency keeps four places; further places round half to even.
  const std::string_view digits = d.digits;
  const std::size_t dropped_count = d.scale > 4 ? static_cast<std::size_t>(d.scale - 4) : 0;
  const std::string_view kept = digits.substr(0, digits.size() - dropped_count);
  const std::string_view dropped = digits.substr(digits.size() - dropped_count);
  U128 units = 0;
  for (char c : kept) {
    units = units * 10 + static_cast<unsigned>(c - '0');
    if (units > (static_cast<U128>(1) << 64)) Fail("CCur value out of the currency range");
  }
  for (int scale = d.scale; scale < 4; ++scale) units *= 10;
  if (!dropped.empty() && dropped[0] >= '5') {
    const bool exactly_half =
        dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string_view::npos;
    if (!exactly_half || units % 2 == 1) ++units;
  }
  // The negative range reaches one unit further than the positive one.
  const U128 limit =
      static_cast<U128>(std::numeric_limits<std::int64_t>::max()) + (d.negative ? 1 : 0);
  if (units > limit) Fail("CCur value out of the currency range");
  const I128 signed_units = d.negative ? -static_cast<I128>(units) : static_cast<I128>(units);
  return Value::CurrencyUnits(static_cast<std::int64_t>(signed_units));
}

Value DecimalValue(std::string_view text) {
  const DecimalText d = ParseDecimalText(text, "CDec");
  if (d.scale > 28) Fail("CDec keeps at most 28 places after the point");
  U128 magnitude = 0;
  const U128 limit = (static_cast<U128>(1) << 96) - 1;
  for (char c : d.digits) {
    magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    if (magnitude > limit) Fail("CDec value out of the decimal range");
  }
  Decimal dec;
  dec.lo = static_cast<std::uint64_t>(magnitude);
  dec.hi = static_cast<std::uint32_t>(magnitude >> 64);
  dec.scale = static_cast<std::uint8_t>(d.scale);
  dec.negative = d.negative && magnitude != 0;
  return Value::FromDecimal(dec);
}

constexpr std::int64_t kMaxMatrixElements = std::int64_t{1} << 24;

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss", years 100 to 9999 as automation
// dates allow.
Value DateValue(std::string_view s) {
  auto digits = [&](std::size_t at, std::size_t count) {
    int n = 0;
    for (std::size_t k = at; k < at + count; ++k) {
      if (k >= s.size() || !IsDigit(s[k]))
        Fail("CDate needs \"yyyy-mm-dd\" or \"yyyy-mm-dd hh:mm:ss\"");
      n = n * 10 + (s[k] - '0');
    }
    return n;
  };
  if ((s.size() != 10 && s.size() != 19) || s[4] != '-' || s[7] != '-' ||
      (s.size() == 19 && (s[10] != ' ' || s[13] != ':' || s[16] != ':'))) {
    Fail("CDate needs \"yyyy-mm-dd\" or \"yyyy-mm-dd hh:mm:ss\"");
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

bool IsElementKind(std::int64_t kind) {
  switch (kind) {
    case kInt16:
    case kInt32:
    case kSingle:
    case kDouble:
    case kCurrency:
    case kDate:
    case kText:
    case kObject:
    case kErrorCode:
    case kBoolean:
    case kVariant:
    case kDataObject:
    case kDecimal:
    case kByte:
    case kIntPtr:
    case kRecord:
      return true;
    default:
      return false;
  }
}

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

  Statement ParseStatement() {
    Statement s;
    const Token& first = Peek();
    if (first.kind == Token::Kind::kEnd) return s;
    if (first.kind == Token::Kind::kVariable) {
      s.kind = Statement::Kind::kAssign;
      s.variable = Lower(Next().text);
      Expect(Token::Kind::kEquals, "'=' after the variable");
      s.args.push_back(ParseArgument());
    } else if (first.kind != Token::Kind::kName) {
      Fail("a statement starts with a member name, Print, New or a $variable, not " +
           Describe(first));
    } else if (EqualsNoCase(first.text, "Print")) {
      Next();
      if (Peek().kind == Token::Kind::kEnd) Fail("Print needs an item");
      if (Peek().kind == Token::Kind::kName && Peek(1).kind != Token::Kind::kOpen &&
          !IsConstantName(Peek().text)) {
        s.kind = Statement::Kind::kPrintMember;
        s.member = FromUtf8(Next().text);
      } else {
        s.kind = Statement::Kind::kPrint;
        s.args.push_back(ParseArgument());
      }
    } else if (EqualsNoCase(first.text, "New")) {
      Next();
      s.kind = Statement::Kind::kNew;
    } else {
      s.member = FromUtf8(Next().text);
      if (Peek().kind == Token::Kind::kEquals) {
        Next();
        s.kind = Statement::Kind::kPropertyPut;
        s.args.push_back(ParseArgument());
      } else {
        s.kind = Statement::Kind::kCall;
        ParseArgumentList(s.args);
      }
    }
    if (Peek().kind != Token::Kind::kEnd) Fail("unexpected " + Describe(Peek()));
    return s;
  }

 private:
  const Token& Peek(std::size_t ahead = 0) const {
    const std::size_t i = pos_ + ahead;
    return i < tokens_.size() ? tokens_[i] : tokens_.back();
  }
  const Token& Next() {
    const Token& t = tokens_[pos_];
    if (pos_ + 1 < tokens_.size()) ++pos_;
    return t;
  }
  void Expect(Token::Kind kind, const char* what) {
    if (Peek().kind != kind) Fail(std::string("expected ") + what + ", found " + Describe(Peek()));
    Next();
  }

  static bool IsConstantName(std::string_view name) {
    static constexpr const char* kKeywords[] = {"True",  "False",   "Null",
                                                "Empty", "Nothing", "Missing"};
    for (const char* k : kKeywords) {
      if (EqualsNoCase(name, k)) return true;
    }
    return EnumMember(name).has_value();
  }

  // [arg] {, [arg]}: an empty slot is an omitted argument, and a comma at
  // the end passes one more.
  void ParseArgumentList(std::vector<Argument>& args) {
    if (Peek().kind == Token::Kind::kEnd) return;
    while (true) {
      if (Peek().kind == Token::Kind::kComma) {
        args.push_back(Argument{});
      } else {
        args.push_back(ParseArgument());
      }
      if (Peek().kind == Token::Kind::kEnd) return;
      Expect(Token::Kind::kComma, "',' between arguments");
      if (Peek().kind == Token::Kind::kEnd) {
        args.push_back(Argument{});
        return;
      }
    }
  }

  Argument ParseArgument() {
    Argument a;
    if (Peek().kind == Token::Kind::kVariable) {
      a.kind = Argument::Kind::kVariable;
      a.variable = Lower(Next().text);
      return a;
    }
    a.kind = Argument::Kind::kValue;
    a.value = ParseValue();
    return a;
  }

  Value ParseValue() {
    const Token& t = Next();
    switch (t.kind) {
      case Token::Kind::kText:
        return Value(FromUtf8(t.text));
      case Token::Kind::kNumber:
        return NumberValue(t.text);
      case Token::Kind::kName:
        break;
      case Token::Kind::kVariable:
        Fail("a variable can be an argument, but not part of a value: '$" + t.text + "'");
      default:
        Fail("expected a value, found " + Describe(t));
    }
    const std::string name = t.text;
    if (Peek().kind == Token::Kind::kOpen) return ParseFunction(name);
    const std::string lower = Lower(name);
    if (lower == "true") return Value(true);
    if (lower == "false") return Value(false);
    if (lower == "null") return Value::Null();
    if (lower == "empty") return Value();
    if (lower == "nothing") return Value::Nothing();
    if (lower == "missing") return Value::Missing();
    if (auto n = EnumMember(name)) return Value(*n);
    Fail("unknown name '" + name + "' (not a value, an enumeration member or a function)");
  }

  // Name "(" [value {, value}] ")", the "(" not yet read.
  std::vector<Value> ParseFunctionArguments() {
    Expect(Token::Kind::kOpen, "'('");
    // Values nest by recursion; a bound keeps a pathological line from
    // exhausting the stack.
    if (++depth_ > kMaxDepth) Fail("values nested more than 100 deep");
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth_};
    std::vector<Value> values;
    if (Peek().kind == Token::Kind::kClose) {
      Next();
      return values;
    }
    while (true) {
      values.push_back(ParseValue());
      if (Peek().kind == Token::Kind::kClose) {
        Next();
        return values;
      }
      Expect(Token::Kind::kComma, "',' or ')'");
    }
  }

  static void ExpectCount(const std::string& name, const std::vector<Value>& values,
                          std::size_t count) {
    if (values.size() != count) {
      Fail(name + " takes " + std::to_string(count) + " argument" + (count == 1 ? "" : "s"));
    }
  }

  static Number NumberArgument(const std::string& name, const Value& v) {
    auto n = NumberOf(v);
    if (!n) Fail(name + " needs a number");
    return *n;
  }

  static std::int64_t IntegerArgument(const std::string& name, const Value& v, std::int64_t low,
                                      std::int64_t high) {
    const Number n = NumberArgument(name, v);
    if (!n.integral) Fail(name + " needs a whole number");
    auto r = RoundedInRange(n, low, high);
    if (!r) Fail(name + ": " + std::to_string(n.integer) + " is out of range");
    return *r;
  }

  Value ParseFunction(const std::string& name) {
    const std::vector<Value> v = ParseFunctionArguments();
    const std::string f = Lower(name);
    constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
    try {
      if (f == "cint") {
        ExpectCount(name, v, 1);
        auto r = RoundedInRange(NumberArgument(name, v[0]), -32768, 32767);
        if (!r) Fail("CInt: value out of the 16-bit range");
        return Value(static_cast<std::int16_t>(*r));
      }
      if (f == "clng") {
        ExpectCount(name, v, 1);
        auto r = RoundedInRange(NumberArgument(name, v[0]), kInt32Min, kInt32Max);
        if (!r) Fail("CLng: value out of the 32-bit range");
        return Value(static_cast<std::int32_t>(*r));
      }
      if (f == "cbyte") {
        ExpectCount(name, v, 1);
        auto r = RoundedInRange(NumberArgument(name, v[0]), 0, 255);
        if (!r) Fail("CByte: value out of the range 0 to 255");
        return Value::Byte(static_cast<std::uint8_t>(*r));
      }
      if (f == "cintptr") {
        ExpectCount(name, v, 1);
        auto r =
            RoundedInRange(NumberArgument(name, v[0]), std::numeric_limits<std::int64_t>::min(),
                           std::numeric_limits<std::int64_t>::max());
        if (!r) Fail("CIntPtr: value out of the 64-bit range");
        return Value::IntPtr(*r);
      }
      if (f == "csng") {
        ExpectCount(name, v, 1);
        const Number n = NumberArgument(name, v[0]);
        const double d = n.integral ? static_cast<double>(n.integer) : n.real;
        if (std::fabs(d) > std::numeric_limits<float>::max()) Fail("CSng: value out of range");
        return Value::Single(static_cast<float>(d));
      }
      if (f == "cdbl") {
        ExpectCount(name, v, 1);
        const Number n = NumberArgument(name, v[0]);
        return Value(n.integral ? static_cast<double>(n.integer) : n.real);
      }
      if (f == "ccur" || f == "cdec" || f == "cdate") {
        ExpectCount(name, v, 1);
        if (v[0].kind() != kText) Fail(name + " needs a text");
        const std::string text = ToUtf8(v[0].text());
        if (f == "ccur") return CurrencyValue(text);
        if (f == "cdec") return DecimalValue(text);
        return DateValue(text);
      }
      if (f == "cbool") {
        ExpectCount(name, v, 1);
        if (v[0].kind() == kBoolean) return v[0];
        const Number n = NumberArgument(name, v[0]);
        return Value(n.integral ? n.integer != 0 : n.real != 0);
      }
      if (f == "cerr") {
        ExpectCount(name, v, 1);
        return Value::ErrorCode(
            static_cast<std::int32_t>(IntegerArgument(name, v[0], kInt32Min, kInt32Max)));
      }
      if (f == "record" || f == "dataobject" || f == "object" || f == "unsizedarray") {
        ExpectCount(name, v, 0);
        if (f == "record") return Value::Record();
        if (f == "dataobject") return Value::DataObject();
        if (f == "object") return Value::ObjectRef(std::make_shared<Object>());
        return Value::UnsizedArray();
      }
      if (f == "array") return Value::Array(v);
      if (f == "arrayfrom") {
        if (v.empty()) Fail("ArrayFrom needs a lower bound");
        const auto lower = IntegerArgument(name, v[0], kInt32Min, kInt32Max);
        return Value::Array({v.begin() + 1, v.end()}, static_cast<std::int32_t>(lower));
      }
      if (f == "typedarray") {
        if (v.empty()) Fail("TypedArray needs an element kind");
        const auto kind = IntegerArgument(name, v[0], 0, kInt32Max);
        if (!IsElementKind(kind))
          Fail("TypedArray: " + std::to_string(kind) + " is not an element kind");
        for (std::size_t k = 1; k < v.size(); ++k) {
          if (kind != kVariant && v[k].kind() != kind) {
            Fail("TypedArray: element " + std::to_string(k) + " is not of kind " +
                 std::to_string(kind));
          }
        }
        return Value::TypedArray(static_cast<ValueKind>(kind), {v.begin() + 1, v.end()});
      }
      if (f == "matrix") {
        ExpectCount(name, v, 2);
        const auto rows = IntegerArgument(name, v[0], 0, kInt32Max);
        const auto cols = IntegerArgument(name, v[1], 0, kInt32Max);
        // Every element is held in memory; a script has no use for more.
        if (rows * cols > kMaxMatrixElements) Fail("Matrix: more than 16777216 elements");
        ArrayData data;
        data.bounds = {{0, static_cast<std::int32_t>(rows - 1)},
                       {0, static_cast<std::int32_t>(cols - 1)}};
        data.elements.resize(static_cast<std::size_t>(rows * cols));
        return Value::FromArray(std::move(data));
      }
      if (f == "collection") {
        auto collection = std::make_shared<Collection>();
        for (const Value& item : v) collection->Add(item);
        return Value::ObjectRef(std::move(collection));
      }
    } catch (const Error& e) {
      // The value model refuses what it cannot hold (a bound past the 32-bit
      // range): that is a literal out of range.
      Fail(name + ": cannot make this value (" + e.what() + ")");
    }
    Fail("unknown function '" + name + "'");
  }

  static constexpr int kMaxDepth = 100;

  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

Statement ParseLine(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && IsBlank(line[start])) ++start;
  if (start == line.size() || line[start] == '\'' || line[start] == '#') return Statement{};
  Parser parser(Tokenize(line.substr(start)));
  return parser.ParseStatement();
}

}  // namespace orbelin::host
