// Turns fuzzer bytes into the arguments the builder takes: texts made of the
// characters its formatting looks for, any 32-bit number, and Values of every
// kind, nested lists and references included.
#ifndef ORBELIN_FUZZ_FUZZ_INPUT_HPP_
#define ORBELIN_FUZZ_FUZZ_INPUT_HPP_

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <deque>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "orbelin/error.hpp"
#include "orbelin/value.hpp"

namespace orbelin::fuzzing {

// Set for the limits harness (builder_limits_fuzzer), built from the same
// sources as the builder harness.
#ifdef ORBELIN_FUZZ_LIMITS
inline constexpr bool kReachLimits = true;
#else
inline constexpr bool kReachLimits = false;
#endif

class Input {
 public:
  explicit Input(FuzzedDataProvider& fdp) : fdp_(fdp) {}

  bool empty() const { return fdp_.remaining_bytes() == 0; }
  FuzzedDataProvider& fdp() { return fdp_; }

  bool Bool() { return fdp_.ConsumeBool(); }
  // Whether to try one of the slow cases near the 16-bit limits (tens of
  // thousands of entries each). Only the limits harness does, for one 16-bit
  // number in 256; the main harness reads the same bytes and never does, so
  // that an input means the same calls in both and every input of the main
  // harness is quick.
  bool Rare() {
    const auto n = fdp_.ConsumeIntegral<std::uint16_t>();
    return kReachLimits && (n >> 8) == 0x7F;
  }
  std::uint8_t Byte() { return fdp_.ConsumeIntegral<std::uint8_t>(); }

  // Mostly small numbers and the members of an enumeration, sometimes any
  // 32-bit number, so that the edges of every range are reached.
  std::int32_t Number() {
    switch (fdp_.ConsumeIntegralInRange<int>(0, 7)) {
      case 0:
        return fdp_.ConsumeIntegral<std::int32_t>();
      case 1:
        return std::numeric_limits<std::int32_t>::min() + fdp_.ConsumeIntegralInRange(0, 2);
      case 2:
        return std::numeric_limits<std::int32_t>::max() - fdp_.ConsumeIntegralInRange(0, 2);
      default:
        return fdp_.ConsumeIntegralInRange(-2, 10);
    }
  }

  std::u16string Text() {
    std::u16string out;
    const int pieces = fdp_.ConsumeIntegralInRange(0, 10);
    for (int i = 0; i < pieces && !empty(); ++i) AppendPiece(out);
    return out;
  }

  Value AnyValue(int depth = 0) {
    const int choice = fdp_.ConsumeIntegralInRange(0, depth < 2 ? 31 : 22);
    switch (choice) {
      case 0:
        return Value();
      case 1:
        return Value::Null();
      case 2:
        return Value(fdp_.ConsumeIntegral<std::int16_t>());
      case 3:
        return Value(Number());
      case 4:
        return Value::Single(fdp_.ConsumeFloatingPoint<float>());
      case 5:
        return Value(AnyDouble());
      case 6:
        return Value::CurrencyUnits(fdp_.ConsumeIntegral<std::int64_t>());
      case 7:
        return Value::Date(AnyDouble());
      case 8:
      case 9:
      case 10:
        return Value(Text());
      case 11:
        return Value::Missing();
      case 12:
        return Value::ErrorCode(Number());
      case 13:
        return Value(Bool());
      case 14: {
        Decimal d;
        d.hi = fdp_.ConsumeIntegral<std::uint32_t>();
        d.lo = fdp_.ConsumeIntegral<std::uint64_t>();
        d.scale = fdp_.ConsumeIntegralInRange<std::uint8_t>(0, 28);
        d.negative = Bool();
        return Value::FromDecimal(d);
      }
      case 15:
        return Value::Byte(Byte());
      case 16:
        return Value::IntPtr(fdp_.ConsumeIntegral<std::int64_t>());
      case 17:
        return Value::Nothing();
      case 18:
        return Value::ObjectRef(std::make_shared<Object>());
      case 19:
        return Value::Record(Bool() ? std::make_shared<Object>() : nullptr);
      case 20:
        return Value::DataObject(Bool() ? std::make_shared<Object>() : nullptr);
      case 21:
        return Value::UnsizedArray(ElementKind());
      case 22:
        return RefTo(depth);
      case 23:
      case 24: {
        std::vector<Value> items = Items(depth);
        const std::int32_t lower = Lower();
        return Guarded([&] { return Value::Array(std::move(items), lower); });
      }
      case 25:
        return TypedArrayValue(depth);
      case 26:
        return TwoDimensions(depth);
      case 27:
      case 28:
      case 29:
        return CollectionValue(depth);
      case 30:
        return Value::Array(Items(depth), 1);
      default:
        return Value(Text());
    }
  }

 private:
  double AnyDouble() {
    switch (fdp_.ConsumeIntegralInRange(0, 4)) {
      case 0:
        return std::numeric_limits<double>::quiet_NaN();
      case 1:
        return fdp_.ConsumeBool() ? std::numeric_limits<double>::infinity()
                                  : -std::numeric_limits<double>::infinity();
      case 2:
        return fdp_.ConsumeFloatingPoint<double>();
      default:
        return fdp_.ConsumeFloatingPointInRange<double>(-1e6, 1e6);
    }
  }

  // Pieces chosen for what the builder looks for in a text: separators,
  // brackets, parentheses, quotes, the join separator, the keywords it
  // searches for, wildcards, non-ASCII letters whose case folds, lone
  // surrogates, and now and then a run long enough to reach a 16-bit limit.
  void AppendPiece(std::u16string& out) {
    static const char16_t* const kPieces[] = {
        u" ",       u".",      u"[",
        u"]",       u"(",      u")",
        u"'",       u"@*",     u"@",
        u"*",       u"\"",     u"%",
        u"_",       u",",      u"\t",
        u"JOIN",    u"join",   u"FROM",
        u"from",    u"Orders", u"a",
        u"B c",     u"\u00E9", u"\u0130",
        u"\u03A3",  u"\u03C3", u"\u00DF",
        u"\uFFFF",  u";",      u"--",
        u"\\",      u"  ",     u"Order Details",
        u"ID",      u"..",     u"Fromage",
        u"Joiners", u"\u212A", u"k",
    };
    constexpr int kCount = static_cast<int>(sizeof kPieces / sizeof kPieces[0]);
    const int choice = fdp_.ConsumeIntegralInRange(0, kCount + 3);
    if (choice < kCount) {
      out += kPieces[choice];
    } else if (choice == kCount) {
      // Any unit; one from the private use area stands for a character that
      // a code page turns into a quote or a backslash, which the engines
      // write apart, and which a uniform pick would hardly ever meet.
      static constexpr char16_t kLookalikes[] = {0x02BC, 0x2019, 0x201C, 0xFF07, 0xFF02,
                                                 0x00A5, 0x20A9, 0xFF3C, 0x2032, 0x02BA};
      const char16_t c = fdp_.ConsumeIntegral<char16_t>();
      out.push_back(c >= 0xE000 && c <= 0xEFFF ? kLookalikes[c % std::size(kLookalikes)] : c);
    } else if (choice == kCount + 1) {
      out.push_back(static_cast<char16_t>(fdp_.ConsumeBool() ? 0xD800 : 0xDC00));
    } else if (!Rare()) {
      out += u".";
    } else if (choice == kCount + 2) {
      // Near the 32767-dot limit of a dotted name.
      out.append(static_cast<std::size_t>(fdp_.ConsumeIntegralInRange(32764, 32769)), u'.');
    } else {
      // Near the 32767-JOIN limit of a written FROM clause.
      const int joins = fdp_.ConsumeIntegralInRange(32764, 32768);
      for (int i = 0; i < joins; ++i) out += u" JOIN t";
    }
  }

  ValueKind ElementKind() {
    static const ValueKind kKinds[] = {kVariant, kText,      kInt32,  kInt16,   kDouble,
                                       kBoolean, kIntPtr,    kObject, kEmpty,   kNull,
                                       kDate,    kErrorCode, kByte,   kCurrency};
    return kKinds[fdp_.ConsumeIntegralInRange<std::size_t>(0, std::size(kKinds) - 1)];
  }

  std::int32_t Lower() {
    switch (fdp_.ConsumeIntegralInRange(0, 5)) {
      case 0:
        return 0;
      case 1:
        return 1;
      case 2:
        return fdp_.ConsumeIntegralInRange(-3, 5);
      case 3:
        return std::numeric_limits<std::int32_t>::max() - fdp_.ConsumeIntegralInRange(0, 3);
      case 4:
        return std::numeric_limits<std::int32_t>::min() + fdp_.ConsumeIntegralInRange(0, 3);
      default:
        return fdp_.ConsumeIntegral<std::int32_t>();
    }
  }

  std::vector<Value> Items(int depth) {
    std::vector<Value> items;
    const int n = fdp_.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < n && !empty(); ++i) items.push_back(AnyValue(depth + 1));
    return items;
  }

  Value CollectionValue(int depth) {
    auto c = std::make_shared<Collection>();
    for (Value& v : Items(depth)) c->Add(std::move(v));
    return Value::ObjectRef(std::move(c));
  }

  // An array of a fixed element kind: the items are made of that kind.
  Value TypedArrayValue(int depth) {
    const ValueKind kind = ElementKind();
    std::vector<Value> items;
    const int n = fdp_.ConsumeIntegralInRange(0, 5);
    for (int i = 0; i < n && !empty(); ++i) items.push_back(OfKind(kind, depth));
    return Guarded([&] { return Value::TypedArray(kind, std::move(items), Lower()); });
  }

  Value TwoDimensions(int depth) {
    ArrayData data;
    data.element_kind = kVariant;
    const int rows = fdp_.ConsumeIntegralInRange(0, 3);
    const int cols = fdp_.ConsumeIntegralInRange(0, 3);
    const std::int32_t lower0 = fdp_.ConsumeIntegralInRange(-2, 2);
    const std::int32_t lower1 = fdp_.ConsumeIntegralInRange(-2, 2);
    data.bounds = {{lower0, lower0 + rows - 1}, {lower1, lower1 + cols - 1}};
    for (int i = 0; i < rows * cols; ++i) data.elements.push_back(AnyValue(depth + 1));
    return Guarded([&] { return Value::FromArray(std::move(data)); });
  }

  Value OfKind(ValueKind kind, int depth) {
    switch (kind) {
      case kText:
        return Value(Text());
      case kInt32:
        return Value(Number());
      case kInt16:
        return Value(fdp_.ConsumeIntegral<std::int16_t>());
      case kDouble:
        return Value(AnyDouble());
      case kBoolean:
        return Value(Bool());
      case kIntPtr:
        return Value::IntPtr(fdp_.ConsumeIntegral<std::int64_t>());
      case kObject:
        return Bool() ? CollectionValue(depth + 1) : Value::Nothing();
      case kNull:
        return Value::Null();
      case kDate:
        return Value::Date(AnyDouble());
      case kErrorCode:
        return Value::ErrorCode(Number());
      case kByte:
        return Value::Byte(Byte());
      case kCurrency:
        return Value::CurrencyUnits(fdp_.ConsumeIntegral<std::int64_t>());
      case kVariant:
        return AnyValue(depth + 1);
      default:
        return Value();
    }
  }

  // A by-reference Value, as the arguments of a parameter array arrive; the
  // target is kept for the whole run, so the reference never dangles.
  Value RefTo(int depth) {
    targets_.push_back(AnyValue(depth + 1));
    Value ref = Value::Ref(targets_.back());
    if (Bool()) {
      refs_.push_back(ref);
      return Value::Ref(refs_.back());  // a reference to a reference
    }
    return ref;
  }

  template <typename Make>
  static Value Guarded(Make make) {
    try {
      return make();
    } catch (const Error&) {
      return Value();  // bounds that do not fit: not a Value at all
    }
  }

  FuzzedDataProvider& fdp_;
  std::deque<Value> targets_;
  std::deque<Value> refs_;
};

}  // namespace orbelin::fuzzing

#endif  // ORBELIN_FUZZ_FUZZ_INPUT_HPP_
