// The functions a call-script value can be written with, as a table: each
// entry names the function, the number of arguments it takes and the builder
// that makes its value.
#include "literal_functions.hpp"

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "literal_values.hpp"
#include "orbelin/error.hpp"
#include "orbelin/text.hpp"
#include "script_text.hpp"

namespace orbelin::host {
namespace {

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMaxMatrixElements = std::int64_t{1} << 24;

using Args = std::span<const Operand>;

// An argument as a Value; a wide integer literal is refused here, as it is
// everywhere but in CIntPtr.
const Value& ValueOf(const Operand& operand) {
  if (operand.wide_integer) Fail("integer " + operand.text + " is outside the 32-bit range");
  return operand.value;
}

std::vector<Value> ValuesOf(Args args) {
  std::vector<Value> values;
  values.reserve(args.size());
  for (const Operand& a : args) values.push_back(ValueOf(a));
  return values;
}

// A number as the conversions take it: integers exactly, reals as doubles.
struct Number {
  bool integral = false;
  std::int64_t integer = 0;
  double real = 0;
};

Number NumberArgument(std::string_view function, const Value& v) {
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
      Fail(std::string(function) + " needs a number");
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

std::int64_t Converted(std::string_view function, const Operand& arg, std::int64_t low,
                       std::int64_t high, const char* range) {
  const auto r = RoundedInRange(NumberArgument(function, ValueOf(arg)), low, high);
  if (!r) Fail(std::string(function) + ": value out of the " + range);
  return *r;
}

// A whole-number argument (a count, a bound, a kind) in [low, high].
std::int64_t IntegerArgument(std::string_view function, const Operand& arg, std::int64_t low,
                             std::int64_t high) {
  const Number n = NumberArgument(function, ValueOf(arg));
  if (!n.integral) Fail(std::string(function) + " needs a whole number");
  if (n.integer < low || n.integer > high) {
    Fail(std::string(function) + ": " + std::to_string(n.integer) + " is out of range");
  }
  return n.integer;
}

std::string TextArgument(std::string_view function, const Operand& arg) {
  const Value& v = ValueOf(arg);
  if (v.kind() != kText) Fail(std::string(function) + " needs a text");
  return ToUtf8(v.text());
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

Value CInt(Args a) {
  return Value(static_cast<std::int16_t>(Converted("CInt", a[0], -32768, 32767, "16-bit range")));
}
Value CLng(Args a) {
  return Value(
      static_cast<std::int32_t>(Converted("CLng", a[0], kInt32Min, kInt32Max, "32-bit range")));
}
Value CByte(Args a) {
  return Value::Byte(static_cast<std::uint8_t>(Converted("CByte", a[0], 0, 255, "range 0 to 255")));
}
// The one function that takes a bare integer literal of the whole 64-bit range.
Value CIntPtr(Args a) {
  if (a[0].wide_integer) return Value::IntPtr(*a[0].wide_integer);
  return Value::IntPtr(Converted("CIntPtr", a[0], kInt64Min, kInt64Max, "64-bit range"));
}
Value CSng(Args a) {
  const Number n = NumberArgument("CSng", ValueOf(a[0]));
  const double d = n.integral ? static_cast<double>(n.integer) : n.real;
  // In range when it rounds to a finite single: up to the midpoint between
  // the largest single and the next power of two, so that the shortest text
  // of the largest single (3.4028235e+38) reads back.
  constexpr double kSingleOverflow = 0x1.ffffffp+127;
  if (!(std::fabs(d) < kSingleOverflow)) Fail("CSng: value out of range");
  return Value::Single(static_cast<float>(d));
}
Value CDbl(Args a) {
  const Number n = NumberArgument("CDbl", ValueOf(a[0]));
  return Value(n.integral ? static_cast<double>(n.integer) : n.real);
}
Value CCur(Args a) { return CurrencyValue(TextArgument("CCur", a[0])); }
Value CDec(Args a) { return DecimalValue(TextArgument("CDec", a[0])); }
Value CDate(Args a) { return DateValue(TextArgument("CDate", a[0])); }
Value CBool(Args a) {
  const Value& v = ValueOf(a[0]);
  if (v.kind() == kBoolean) return v;
  const Number n = NumberArgument("CBool", v);
  return Value(n.integral ? n.integer != 0 : n.real != 0);
}
Value CErr(Args a) {
  return Value::ErrorCode(
      static_cast<std::int32_t>(IntegerArgument("CErr", a[0], kInt32Min, kInt32Max)));
}
// One UTF-16 unit, a lone surrogate included: how a text holding any unit
// is written.
Value ChrW(Args a) {
  return Value(std::u16string(1, static_cast<char16_t>(IntegerArgument("ChrW", a[0], 0, 65535))));
}
Value RecordValue(Args) { return Value::Record(); }
Value DataObjectValue(Args) { return Value::DataObject(); }
Value ObjectValue(Args) { return Value::ObjectRef(std::make_shared<Object>()); }
Value UnsizedArrayValue(Args) { return Value::UnsizedArray(); }
Value ArrayValue(Args a) { return Value::Array(ValuesOf(a)); }
Value ArrayFromValue(Args a) {
  const auto lower = IntegerArgument("ArrayFrom", a[0], kInt32Min, kInt32Max);
  return Value::Array(ValuesOf(a.subspan(1)), static_cast<std::int32_t>(lower));
}
Value TypedArrayValue(Args a) {
  const auto kind = IntegerArgument("TypedArray", a[0], 0, kInt32Max);
  if (!IsElementKind(kind)) Fail("TypedArray: " + std::to_string(kind) + " is not an element kind");
  std::vector<Value> items = ValuesOf(a.subspan(1));
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (kind != kVariant && items[k].kind() != kind) {
      Fail("TypedArray: element " + std::to_string(k + 1) + " is not of kind " +
           std::to_string(kind));
    }
  }
  return Value::TypedArray(static_cast<ValueKind>(kind), std::move(items));
}
Value MatrixValue(Args a) {
  const auto rows = IntegerArgument("Matrix", a[0], 0, kInt32Max);
  const auto cols = IntegerArgument("Matrix", a[1], 0, kInt32Max);
  // Every element is held in memory; a script has no use for more.
  if (rows * cols > kMaxMatrixElements) Fail("Matrix: more than 16777216 elements");
  ArrayData data;
  data.bounds = {{0, static_cast<std::int32_t>(rows - 1)},
                 {0, static_cast<std::int32_t>(cols - 1)}};
  data.elements.resize(static_cast<std::size_t>(rows * cols));
  return Value::FromArray(std::move(data));
}
Value CollectionValue(Args a) {
  auto collection = std::make_shared<Collection>();
  for (const Operand& item : a) collection->Add(ValueOf(item));
  return Value::ObjectRef(std::move(collection));
}

constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();

struct Function {
  std::string_view name;
  std::size_t min_args;
  std::size_t max_args;  // kAny: no limit
  Value (*build)(Args);  // called with min_args to max_args arguments
};

constexpr Function kFunctions[] = {
    {"CInt", 1, 1, CInt},
    {"CLng", 1, 1, CLng},
    {"CByte", 1, 1, CByte},
    {"CIntPtr", 1, 1, CIntPtr},
    {"CSng", 1, 1, CSng},
    {"CDbl", 1, 1, CDbl},
    {"CCur", 1, 1, CCur},
    {"CDec", 1, 1, CDec},
    {"CDate", 1, 1, CDate},
    {"CBool", 1, 1, CBool},
    {"CErr", 1, 1, CErr},
    {"ChrW", 1, 1, ChrW},
    {"Record", 0, 0, RecordValue},
    {"DataObject", 0, 0, DataObjectValue},
    {"Object", 0, 0, ObjectValue},
    {"UnsizedArray", 0, 0, UnsizedArrayValue},
    {"Array", 0, kAny, ArrayValue},
    {"ArrayFrom", 1, kAny, ArrayFromValue},    // lower bound, then the elements
    {"TypedArray", 1, kAny, TypedArrayValue},  // element kind, then the elements
    {"Matrix", 2, 2, MatrixValue},             // rows, columns
    {"Collection", 0, kAny, CollectionValue},
};

std::string Arguments(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " argument" : " arguments");
}

}  // namespace

Value BuildFunction(std::string_view name, Args args) {
  for (const Function& f : kFunctions) {
    if (!EqualsNoCase(f.name, name)) continue;
    const std::string fname(f.name);
    if (f.min_args == f.max_args && args.size() != f.min_args)
      Fail(fname + " takes " + Arguments(f.min_args));
    if (args.size() < f.min_args) Fail(fname + " needs at least " + Arguments(f.min_args));
    try {
      return f.build(args);
    } catch (const Error& e) {
      // The value model refuses what it cannot hold (a bound past the 32-bit
      // range): that is a literal out of range.
      Fail(fname + ": cannot make this value (" + e.what() + ")");
    }
  }
  Fail("unknown function '" + std::string(name) + "'");
}

}  // namespace orbelin::host
