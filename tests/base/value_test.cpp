#include "orbelin/value.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orbelin/error.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using testing::ErrorOf;

Decimal MakeDecimal(std::uint64_t lo, std::uint8_t scale, bool negative = false,
                    std::uint32_t hi = 0) {
  return Decimal{hi, lo, scale, negative};
}

struct TextCase {
  const char* label;
  Value value;
  const char16_t* text;
};

TEST(ValueTextForm, StandardTextOfEachKind) {
  const TextCase cases[] = {
      {"empty", Value(), u""},
      {"null appends nothing", Value::Null(), u""},
      {"text unchanged", Value(u" It's "), u" It's "},
      {"int16", Value(std::int16_t{-7}), u"-7"},
      {"int32 min", Value(std::numeric_limits<std::int32_t>::min()), u"-2147483648"},
      {"byte", Value::Byte(255), u"255"},
      {"machine-size integer", Value::IntPtr(-9000000000LL), u"-9000000000"},
      {"true", Value(true), u"True"},
      {"false", Value(false), u"False"},
      {"double fraction", Value(1.5), u"1.5"},
      {"double whole", Value(100.0), u"100"},
      {"double large", Value(1e20), u"1e+20"},
      {"double small", Value(1e-05), u"1e-05"},
      {"double negative zero", Value(-0.0), u"-0"},
      {"single shortest", Value::Single(0.1f), u"0.1"},
      {"currency fraction", Value::CurrencyUnits(15000), u"1.5"},
      {"currency whole", Value::CurrencyUnits(20000), u"2"},
      {"currency negative below one", Value::CurrencyUnits(-5000), u"-0.5"},
      {"currency four places", Value::CurrencyUnits(12345), u"1.2345"},
      {"decimal scaled", Value::FromDecimal(MakeDecimal(123450, 4)), u"12.345"},
      {"decimal negative", Value::FromDecimal(MakeDecimal(5, 1, true)), u"-0.5"},
      {"decimal zero", Value::FromDecimal(MakeDecimal(0, 3, true)), u"0"},
      {"decimal 96-bit", Value::FromDecimal(MakeDecimal(0, 0, false, 1)), u"18446744073709551616"},
      {"decimal largest", Value::FromDecimal(MakeDecimal(~0ULL, 0, false, ~0U)),
       u"79228162514264337593543950335"},
      {"decimal largest, 28 places", Value::FromDecimal(MakeDecimal(~0ULL, 28, true, ~0U)),
       u"-7.9228162514264337593543950335"},
      {"decimal smallest step", Value::FromDecimal(MakeDecimal(1, 28)),
       u"0.0000000000000000000000000001"},
      {"decimal zeros inside groups", Value::FromDecimal(MakeDecimal(1000000000000000001, 0)),
       u"1000000000000000001"},
      {"decimal trailing zeros", Value::FromDecimal(MakeDecimal(1000000000, 9)), u"1"},
      {"date only", Value::DateFromParts(2026, 12, 22), u"2026-12-22"},
      {"date and time", Value::DateFromParts(2026, 12, 22, 10, 30, 0), u"2026-12-22 10:30:00"},
      {"date epoch", Value::Date(0), u"1899-12-30"},
      {"date before the epoch keeps its time", Value::Date(-1.25), u"1899-12-29 06:00:00"},
      {"date rounds to the second", Value::Date(0.5 + 0.4 / 86400), u"1899-12-30 12:00:00"},
      {"date rounds into the next day", Value::Date(1 - 0.2 / 86400), u"1899-12-31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TextForm(c.value), c.text);
  }
}

TEST(ValueTextForm, ReferenceIsLookedThrough) {
  Value target(42);
  Value ref = Value::Ref(target);
  Value ref2 = Value::Ref(ref);
  EXPECT_EQ(ref2.kind(), kInt32);
  EXPECT_TRUE(ref2.is_ref());
  EXPECT_EQ(TextForm(ref2), u"42");
  target = Value(u"changed");
  EXPECT_EQ(ref2.kind(), kText);
  EXPECT_FALSE(ref2.Own().is_ref());
}

TEST(ValueConversions, ErrorsOfEachConversion) {
  struct Case {
    const char* label;
    Value value;
    std::int32_t text_form, to_text, to_boolean, to_int32;
  } const cases[] = {
      {"null", Value::Null(), 0, 94, 94, 94},
      {"array", Value::Array({Value(1)}), 13, 13, 13, 13},
      {"collection", Value::NewCollection({Value(1)}), 13, 13, 13, 13},
      {"null object", Value::Nothing(), 13, 13, 13, 13},
      {"error code", Value::Missing(), 13, 13, 13, 13},
      {"record", Value::Record(), 13, 13, 13, 13},
      {"data object", Value::DataObject(), 13, 13, 13, 13},
      {"word text", Value(u"abc"), 0, 0, 13, 13},
      {"huge double", Value(1e10), 0, 0, 0, 6},
      {"infinity", Value(std::numeric_limits<double>::infinity()), 6, 6, 0, 6},
      {"NaN single", Value::Single(std::numeric_limits<float>::quiet_NaN()), 6, 6, 0, 6},
      {"NaN date", Value::Date(std::nan("")), 6, 6, 0, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ErrorOf([&] { TextForm(c.value); }), c.text_form);
    EXPECT_EQ(ErrorOf([&] { ToText(c.value); }), c.to_text);
    EXPECT_EQ(ErrorOf([&] { ToBoolean(c.value); }), c.to_boolean);
    EXPECT_EQ(ErrorOf([&] { ToInt32(c.value); }), c.to_int32);
  }
}

TEST(ValueConversions, ToBoolean) {
  struct Case {
    Value value;
    bool expected;
  } const cases[] = {
      {Value(true), true},
      {Value(), false},
      {Value(0), false},
      {Value(-3), true},
      {Value(0.0), false},
      {Value(0.25), true},
      {Value::CurrencyUnits(1), true},
      {Value::FromDecimal(MakeDecimal(0, 2)), false},
      {Value(u"TRUE"), true},
      {Value(u" false "), false},
      {Value(u"0"), false},
      {Value(u"-1.5e2"), true},
      {Value(u"0.0"), false},
      {Value::Byte(0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Show(TextForm(c.value)));
    EXPECT_EQ(ToBoolean(c.value), c.expected);
  }
  for (const char16_t* bad : {u"", u"yes", u"1,5", u"&H10", u"1e", u".", u"+"}) {
    SCOPED_TRACE(testing::Show(bad));
    EXPECT_EQ(ErrorOf([&] { ToBoolean(Value(bad)); }), kErrTypeMismatch);
  }
}

// Number texts too long for a double: overflow and underflow come from the
// value of the exponent, whatever the digits and the exponent look like.
TEST(ValueConversions, NumberTextsPastTheRangeOfADouble) {
  const std::u16string zeros(400, u'0');
  struct Case {
    const char* label;
    std::u16string text;
    bool boolean;
    std::int32_t int32;  // when int32_error is 0
    std::int32_t int32_error;
  } const cases[] = {
      {"10^390 written with a negative exponent", u"1" + zeros + u"e-10", true, 0, kErrOverflow},
      {"10^-401 written without an exponent", u"0." + zeros + u"1", false, 0, 0},
      {"-10^-401", u"-0." + zeros + u"1", false, 0, 0},
      {"10^400 back to 1", u"1" + zeros + u"e-400", true, 1, 0},
      {"10^-401 back to 0.1", u"0." + zeros + u"1e400", true, 0, 0},
      {"-10^400", u"-1" + zeros, true, 0, kErrOverflow},
      {"an exponent past 64 bits", u"1e99999999999999999999999", true, 0, kErrOverflow},
      {"a negative exponent past 64 bits", u"1e-99999999999999999999999", false, 0, 0},
      {"zero with a huge exponent", u"0.000e99999999999999999999999", false, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ToBoolean(Value(c.text)), c.boolean);
    std::int32_t n = -7;
    EXPECT_EQ(ErrorOf([&] { n = ToInt32(Value(c.text)); }), c.int32_error);
    if (c.int32_error == 0) EXPECT_EQ(n, c.int32);
  }
}

// A decimal rounds to a whole number on its exact digits, halves to even.
TEST(ValueConversions, DecimalToInt32RoundsExactly) {
  const std::uint64_t kLargestLow = ~0ULL;
  struct Case {
    const char* label;
    Decimal decimal;
    std::int32_t int32;  // when error is 0
    std::int32_t error;
  } const cases[] = {
      {"2.5", MakeDecimal(25, 1), 2, 0},
      {"3.5", MakeDecimal(35, 1), 4, 0},
      {"-2.5", MakeDecimal(25, 1, true), -2, 0},
      {"-3.5", MakeDecimal(35, 1, true), -4, 0},
      {"0.5", MakeDecimal(5, 1), 0, 0},
      {"2.49", MakeDecimal(249, 2), 2, 0},
      {"2.51", MakeDecimal(251, 2), 3, 0},
      // 2.5000000000000000000000000001: through a double this was 2.5, then 2
      {"a hair above a half", MakeDecimal(0x9B5C85F2A8000001, 28, false, 0x50C783EB), 3, 0},
      // 2.4999999999999999999999999999: through a double this was 2.5
      {"a hair below a half", MakeDecimal(0x9B5C85F2A7FFFFFF, 28, false, 0x50C783EB), 2, 0},
      {"whole", MakeDecimal(7, 0), 7, 0},
      {"largest", MakeDecimal(21474836474, 1), 2147483647, 0},
      {"rounds past the largest", MakeDecimal(21474836475, 1), 0, kErrOverflow},
      {"smallest, half to even", MakeDecimal(21474836485, 1, true), -2147483648, 0},
      {"below the smallest", MakeDecimal(2147483649, 0, true), 0, kErrOverflow},
      {"96 bits, 20 places", MakeDecimal(kLargestLow, 20, false, ~0U), 792281625, 0},
      {"96 bits, 19 places", MakeDecimal(kLargestLow, 19, false, ~0U), 0, kErrOverflow},
      {"tiny", MakeDecimal(5, 28), 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::int32_t n = -7;
    EXPECT_EQ(ErrorOf([&] { n = ToInt32(Value::FromDecimal(c.decimal)); }), c.error);
    if (c.error == 0) EXPECT_EQ(n, c.int32);
  }
}

TEST(ValueConversions, ToInt32RoundsHalvesToEven) {
  EXPECT_EQ(ToInt32(Value(2.5)), 2);
  EXPECT_EQ(ToInt32(Value(3.5)), 4);
  EXPECT_EQ(ToInt32(Value(-2.5)), -2);
  EXPECT_EQ(ToInt32(Value(u" 7 ")), 7);
  EXPECT_EQ(ToInt32(Value(true)), -1);
  EXPECT_EQ(ToInt32(Value()), 0);
  EXPECT_EQ(ToInt32(Value::CurrencyUnits(25000)), 2);
  EXPECT_EQ(ToInt32(Value::IntPtr(2147483647)), 2147483647);
  EXPECT_EQ(ErrorOf([] { ToInt32(Value::IntPtr(2147483648LL)); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { ToInt32(Value(std::nan(""))); }), kErrOverflow);
}

TEST(ValueArrays, KindsBoundsAndCopies) {
  Value values = Value::Array({Value(1), Value(u"a")}, 3);
  EXPECT_EQ(values.kind(), kArray + kVariant);
  EXPECT_EQ(values.array().bounds[0].lower, 3);
  EXPECT_EQ(values.array().bounds[0].upper, 4);
  EXPECT_EQ(Value::TypedArray(kText, {Value(u"a")}).kind(), 8200);
  EXPECT_EQ(Value::Array({}).array().bounds[0].upper, -1);
  EXPECT_TRUE(Value::UnsizedArray().array().bounds.empty());
  // An element of the wrong kind, or too few elements, is refused.
  EXPECT_EQ(ErrorOf([] { Value::TypedArray(kText, {Value(1)}); }), kErrTypeMismatch);
  EXPECT_EQ(ErrorOf([] {
              Value::FromArray({kVariant, {{0, 1}, {0, 1}}, {Value()}});
            }),
            kErrSubscriptOutOfRange);
  // Elements are the array's own copies, not references.
  Value target(5);
  Value holder = Value::Array({Value::Ref(target)});
  target = Value(6);
  EXPECT_EQ(holder.array().elements[0], Value(5));
}

TEST(ValueCollections, KeepItemsInOrderAndAreRecognised) {
  Value c = Value::NewCollection({Value(1), Value(u"a"), Value::Null()});
  ASSERT_NE(c.collection(), nullptr);
  EXPECT_EQ(c.collection()->Count(), 3u);
  EXPECT_EQ(c.collection()->Item(1), Value(u"a"));
  EXPECT_EQ(Value::Nothing().collection(), nullptr);
  EXPECT_EQ(Value::ObjectRef(std::make_shared<Object>()).collection(), nullptr);
}

}  // namespace
}  // namespace orbelin
