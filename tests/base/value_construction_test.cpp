// What makes a Value and of which kind: the built-in types, texts in UTF-16
// and UTF-8, optionals, and dates from std::chrono.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orbelin/error.hpp"
#include "orbelin/value.hpp"
#include "orbelin/value_visit.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using namespace std::chrono_literals;
using std::chrono::sys_days;
using std::chrono::sys_seconds;
using testing::ErrorOf;

template <class T>
constexpr bool kMakesValue = requires(T t) {
  Value{t};
};
// As a parameter of type Value receives it: Value v = t.
template <class T>
constexpr bool kConvertsToValue = std::is_convertible_v<T, Value>;

// ---- What constructs, and of which kind ------------------------------------
constexpr ValueKind kLong = sizeof(long) == 4 ? kInt32 : kIntPtr;
constexpr ValueKind kPtrDiff = sizeof(std::ptrdiff_t) == 4 ? kInt32 : kIntPtr;
constexpr std::uint64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

//            value                                      kind
static_assert(Value(true).kind() == kBoolean);
static_assert(Value(std::uint8_t{255}).kind() == kByte);
static_assert(Value(std::int8_t{-128}).kind() == kInt32);
static_assert(Value(std::int16_t{-1}).kind() == kInt16);
static_assert(Value(std::uint16_t{65535}).kind() == kInt32);
static_assert(Value(std::int32_t{-1}).kind() == kInt32);
static_assert(Value(std::uint32_t{4294967295u}).kind() == kIntPtr);
static_assert(Value(std::int64_t{-1}).kind() == kIntPtr);
static_assert(Value(std::uint64_t{kInt64Max}).kind() == kIntPtr);
static_assert(Value(std::uint64_t{kInt64Max + 1}).kind() == kDecimal);
static_assert(Value(42L).kind() == kLong);
static_assert(Value(42UL).kind() == kIntPtr);
static_assert(Value(42LL).kind() == kIntPtr);
static_assert(Value(42ULL).kind() == kIntPtr);
static_assert(Value(std::size_t{42}).kind() == kIntPtr);
static_assert(Value(std::ptrdiff_t{42}).kind() == kPtrDiff);
static_assert(Value(1.5).kind() == kDouble);
static_assert(Value(1.5f).kind() == kDouble);
static_assert(Value(kText).kind() == kInt32);  // an unscoped enumeration is its number

static_assert(kMakesValue<const char16_t*>);
static_assert(kMakesValue<std::u16string>);
static_assert(kMakesValue<std::u16string_view>);
static_assert(kMakesValue<const char*>);
static_assert(kMakesValue<std::string>);
static_assert(kMakesValue<std::string_view>);
static_assert(kConvertsToValue<std::string>);
static_assert(kConvertsToValue<const std::string&>);
static_assert(kConvertsToValue<std::u16string>);
static_assert(kMakesValue<std::optional<int>>);
static_assert(kMakesValue<std::optional<std::string>>);
static_assert(kMakesValue<std::optional<const char16_t*>>);
static_assert(kMakesValue<std::optional<std::optional<double>>>);
static_assert(kMakesValue<std::nullopt_t>);
static_assert(kConvertsToValue<std::optional<int>>);
static_assert(kMakesValue<std::chrono::sys_seconds>);
static_assert(kMakesValue<std::chrono::system_clock::time_point>);
static_assert(kMakesValue<std::chrono::sys_time<std::chrono::milliseconds>>);
static_assert(kMakesValue<std::chrono::sys_days>);
static_assert(kMakesValue<std::chrono::local_days>);
static_assert(kMakesValue<std::chrono::local_seconds>);
static_assert(kMakesValue<std::chrono::year_month_day>);
static_assert(kConvertsToValue<std::chrono::year_month_day>);
static_assert(Value(1.5L).kind() == kDouble);

// ---- What does not construct -------------------------------------------------
static_assert(!kMakesValue<char>);
static_assert(!kMakesValue<wchar_t>);
static_assert(!kMakesValue<char8_t>);
static_assert(!kMakesValue<char16_t>);
static_assert(!kMakesValue<char32_t>);
static_assert(!kMakesValue<std::nullptr_t>);
static_assert(!kMakesValue<const char8_t*>);   // u8"x"
static_assert(!kMakesValue<const wchar_t*>);   // L"x"
static_assert(!kMakesValue<const char32_t*>);  // U"x"
static_assert(!kMakesValue<int*>);             // &n
static_assert(!kMakesValue<const void*>);
static_assert(!kMakesValue<bool*>);
enum class Scoped { kOne = 1 };
static_assert(!kMakesValue<Scoped>);
static_assert(!kMakesValue<std::optional<char>>);
static_assert(!kMakesValue<std::optional<int*>>);
static_assert(!kMakesValue<std::optional<Scoped>>);
static_assert(!kMakesValue<std::vector<int>>);
static_assert(!kMakesValue<std::chrono::seconds>);  // a duration is no moment
static_assert(!kMakesValue<std::chrono::file_clock::time_point>);
static_assert(!kMakesValue<std::chrono::year_month>);
static_assert(!kMakesValue<std::chrono::hh_mm_ss<std::chrono::seconds>>);
static_assert(!kMakesValue<std::u32string>);
static_assert(!kMakesValue<std::wstring>);
static_assert(!kConvertsToValue<int*>);

TEST(ValueConstruction, IntegersKeepTheirValue) {
  struct Case {
    const char* label;
    Value value;
    const char16_t* text;
  } const cases[] = {
      {"byte", Value(std::uint8_t{255}), u"255"},
      {"int8", Value(std::int8_t{-128}), u"-128"},
      {"uint16", Value(std::uint16_t{65535}), u"65535"},
      {"uint32", Value(std::numeric_limits<std::uint32_t>::max()), u"4294967295"},
      {"int64 min", Value(std::numeric_limits<std::int64_t>::min()), u"-9223372036854775808"},
      {"uint64 in range", Value(std::uint64_t{kInt64Max}), u"9223372036854775807"},
      {"uint64 max", Value(std::numeric_limits<std::uint64_t>::max()), u"18446744073709551615"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(TextForm(c.value), c.text);
  }
}

TEST(ValueConstruction, NarrowTextIsUtf8) {
  EXPECT_EQ(Value("Z\xC3\xBCrich"), Value(u"Zürich"));
  EXPECT_EQ(Value(std::string_view("a\0b", 3)), Value(std::u16string(u"a\0b", 3)));
  EXPECT_EQ(Value(std::string("\xF0\x9F\x98\x80")), Value(u"\U0001F600"));
  EXPECT_EQ(Value(std::u16string_view(u"Paris")).kind(), kText);
  for (const char* bad : {"\xFF", "caf\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ErrorOf([&] { Value{bad}; }), kErrTypeMismatch);
    EXPECT_EQ(ErrorOf([&] { Value{std::string_view(bad)}; }), kErrTypeMismatch);
  }
}

TEST(ValueDates, FromChronoAndBack) {
  struct Case {
    const char* label;
    Value value;
    const char16_t* text;
    sys_seconds moment;
  } const cases[] = {
      {"calendar date", Value::Date(2026y / 12 / 22), u"2026-12-22", sys_days{2026y / 12 / 22}},
      {"leap day", Value::Date(2024y / 2 / 29), u"2024-02-29", sys_days{2024y / 2 / 29}},
      {"moment", Value::DateTime(sys_days{2026y / 12 / 22} + 10h + 30min), u"2026-12-22 10:30:00",
       sys_days{2026y / 12 / 22} + 10h + 30min},
      {"before 1970", Value::DateTime(sys_seconds{-1s}), u"1969-12-31 23:59:59", sys_seconds{-1s}},
      {"before the epoch", Value::DateTime(sys_days{1899y / 12 / 29} + 6h), u"1899-12-29 06:00:00",
       sys_days{1899y / 12 / 29} + 6h},
      {"year 1", Value::Date(1y / 1 / 1), u"0001-01-01", sys_days{1y / 1 / 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value.kind(), kDate);
    EXPECT_EQ(TextForm(c.value), c.text);
    EXPECT_EQ(ToChrono(c.value), c.moment);
  }
  // The same day as DateFromParts and as the serial number, before the epoch too.
  EXPECT_EQ(Value::Date(2026y / 12 / 22), Value::DateFromParts(2026, 12, 22));
  EXPECT_EQ(Value::DateTime(sys_days{1899y / 12 / 29} + 6h), Value::Date(-1.25));
  EXPECT_EQ(ToChrono(Value::Date(-1.25)), sys_days{1899y / 12 / 29} + 6h);
}

TEST(ValueConstruction, StringsAndOptionals) {
  const std::string utf8 = "Z\xC3\xBCrich";
  EXPECT_EQ(Value(utf8), Value(u"Zürich"));
  EXPECT_EQ(ErrorOf([] { Value{std::string("\xFF")}; }), kErrTypeMismatch);
  const auto takes = [](const Value& v) { return v; };  // what a member taking a Value sees
  EXPECT_EQ(takes(std::string("O'Brien")), Value(u"O'Brien"));
  EXPECT_EQ(takes(std::optional<std::string>("x")), Value(u"x"));
  EXPECT_EQ(takes(std::optional<std::string>()), Value::Null());
  EXPECT_EQ(takes(std::optional<int>(7)), Value(7));
  EXPECT_EQ(takes(std::nullopt), Value::Null());
  EXPECT_EQ(takes(std::optional<std::optional<int>>(std::optional<int>())), Value::Null());
}

TEST(ValueDates, MomentsKeepTheirFraction) {
  using std::chrono::microseconds;
  using std::chrono::milliseconds;
  using std::chrono::sys_time;
  const sys_days day{2026y / 12 / 22};
  struct Case {
    const char* label;
    Value value;
    sys_time<microseconds> moment;
    const char16_t* text;
  } const cases[] = {
      {"milliseconds", Value(sys_time<milliseconds>(day + 10h + 30min + 250ms)),
       day + 10h + 30min + 250ms, u"2026-12-22 10:30:00"},
      {"microseconds", Value(sys_time<microseconds>(day + 1us)), day + 1us, u"2026-12-22"},
      {"nanoseconds rounded", Value(sys_time<std::chrono::nanoseconds>(day + 1499ns)), day + 1us,
       u"2026-12-22"},
      {"the text to the second", Value(day + 23h + 59min + 59s + 250ms),
       day + 23h + 59min + 59s + 250ms, u"2026-12-22 23:59:59"},
      {"before 1899-12-30", Value(sys_days{1899y / 12 / 29} + 6h + 250ms),
       sys_days{1899y / 12 / 29} + 6h + 250ms, u"1899-12-29 06:00:00"},
      {"before 1970", Value(sys_time<milliseconds>(-1ms)), sys_time<microseconds>(-1ms),
       u"1970-01-01"},
      {"a local day", Value(std::chrono::local_days{2026y / 12 / 22}), day, u"2026-12-22"},
      {"a calendar date", Value(2026y / 12 / 22), day, u"2026-12-22"},
      {"hours", Value(std::chrono::sys_time<std::chrono::hours>(day + 5h)), day + 5h,
       u"2026-12-22 05:00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.value.kind(), kDate);
    EXPECT_EQ(Date{c.value.real()}.moment(), c.moment);
    EXPECT_EQ(TextForm(c.value), c.text);
  }
  // Whole seconds give the same date as before.
  EXPECT_EQ(Value(day + 10h), Value::DateTime(sys_seconds(day + 10h)));
  EXPECT_EQ(Value(std::chrono::sys_time<milliseconds>(day + 10h)),
            Value::DateFromParts(2026, 12, 22, 10));
  // now() keeps its microseconds, and so does every moment from 1900 until
  // the double's step passes one microsecond in 2079.
  const auto now = std::chrono::floor<microseconds>(std::chrono::system_clock::now());
  EXPECT_EQ(Date{Value(now).real()}.moment(), now);
  const sys_time<microseconds> first{sys_days{1900y / 1 / 1}}, last{sys_days{2079y / 1 / 1}};
  const microseconds step = (last - first) / 100003;
  int misread = 0;
  for (auto t = first; t < last; t += step) misread += Date{Value(t).real()}.moment() != t;
  EXPECT_EQ(misread, 0);
}

TEST(ValueDates, RefuseWhatIsNoDate) {
  struct Case {
    const char* label;
    std::function<void()> call;
    std::int32_t error;
  } const cases[] = {
      {"February 30", [] { Value::Date(2024y / 2 / 30); }, kErrTypeMismatch},
      {"month 13",
       [] {
         Value::Date(std::chrono::year_month_day{2026y, std::chrono::month{13}, 1d});
       },
       kErrTypeMismatch},
      {"parts: month 13", [] { Value::DateFromParts(2026, 13, 1); }, kErrTypeMismatch},
      {"parts: month 0", [] { Value::DateFromParts(2026, 0, 1); }, kErrTypeMismatch},
      {"parts: February 29 of 2026", [] { Value::DateFromParts(2026, 2, 29); }, kErrTypeMismatch},
      {"parts: April 31", [] { Value::DateFromParts(2026, 4, 31); }, kErrTypeMismatch},
      {"parts: day 0", [] { Value::DateFromParts(2026, 1, 0); }, kErrTypeMismatch},
      {"parts: hour 24", [] { Value::DateFromParts(2026, 1, 1, 24); }, kErrTypeMismatch},
      {"parts: minute 60", [] { Value::DateFromParts(2026, 1, 1, 0, 60); }, kErrTypeMismatch},
      {"parts: second 60", [] { Value::DateFromParts(2026, 1, 1, 0, 0, 60); }, kErrTypeMismatch},
      {"parts: hour -1", [] { Value::DateFromParts(2026, 1, 1, -1); }, kErrTypeMismatch},
      {"parts: February 29 of 2024", [] { Value::DateFromParts(2024, 2, 29, 23, 59, 59); }, 0},
      {"back from a number", [] { ToChrono(Value(45000)); }, kErrTypeMismatch},
      {"back from a text", [] { ToChrono(Value(u"2026-12-22")); }, kErrTypeMismatch},
      {"back from null", [] { ToChrono(Value::Null()); }, kErrInvalidUseOfNull},
      {"back from a NaN date", [] { ToChrono(Value::Date(std::nan(""))); }, kErrOverflow},
      {"back from a date too far", [] { ToChrono(Value::Date(1e12)); }, kErrOverflow},
      {"a calendar date that is not ok", [] { Value{2026y / 2 / 30}; }, kErrTypeMismatch},
      {"no moment of a NaN date", [] { Date{std::nan("")}.moment(); }, kErrOverflow},
      {"no moment past 64-bit microseconds", [] { Date{1e10}.moment(); }, kErrOverflow},
      {"a moment at the limit", [] { Date{-1e8}.moment(); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ErrorOf(c.call), c.error);
  }
}

}  // namespace
}  // namespace orbelin
