// Reading Values without kind numbers: Visit and VisitUtf8 give each kind's
// payload in a C++ type, and an accessor of the wrong kind throws Error 13.
#include "orbelin/value_visit.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "orbelin/error.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using testing::ErrorOf;

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// clang 14 does not deduce an aggregate's template arguments by itself.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// What the visitor was called with, as "type:payload".
std::string Seen(const Value& v) {
  return VisitUtf8(
      Overloaded{
          [](Empty) -> std::string { return "empty"; }, [](Null) -> std::string { return "null"; },
          [](bool b) -> std::string { return b ? "bool:true" : "bool:false"; },
          [](std::int64_t i) { return "int:" + std::to_string(i); },
          [](double d) { return "real:" + std::to_string(d); },
          [](Currency c) { return "currency:" + std::to_string(c.units); },
          [](const Decimal& d) {
            return "decimal:" + std::to_string(d.lo) + "e-" + std::to_string(d.scale);
          },
          [](Date d) { return "date:" + std::to_string(d.days); },
          [](std::string_view text) { return "text:" + std::string(text); },
          [](ErrorCode e) { return "error:" + std::to_string(e.code); },
          [](const ArrayData& a) { return "array:" + std::to_string(a.elements.size()); },
          [](const std::shared_ptr<Object>& o) -> std::string { return o ? "object" : "nothing"; }},
      v);
}

TEST(ValueVisit, EachKindReachesItsAlternative) {
  Value target(u"by reference");
  struct Case {
    Value value;
    const char* seen;
  } const cases[] = {
      {Value(), "empty"},
      {Value::Null(), "null"},
      {Value(true), "bool:true"},
      {Value::Byte(7), "int:7"},
      {Value(std::int16_t{-3}), "int:-3"},
      {Value(42), "int:42"},
      {Value::IntPtr(-9223372036854775807LL - 1), "int:-9223372036854775808"},
      {Value::Single(1.5f), "real:1.500000"},
      {Value(0.25), "real:0.250000"},
      {Value::CurrencyUnits(125000), "currency:125000"},
      {Value::FromDecimal(Decimal{0, 150, 2, false}), "decimal:150e-2"},
      {Value::Date(1.5), "date:1.500000"},
      {Value("Z\xC3\xBCrich\r\n"), "text:Z\xC3\xBCrich\r\n"},
      {Value::Missing(), "error:-2147352572"},
      {Value::Array({1, u"a"}), "array:2"},
      {Value::Nothing(), "nothing"},
      {testing::OtherObjectRef(), "object"},
      {Value::Record(), "nothing"},
      {Value::Ref(target), "text:by reference"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seen);
    EXPECT_EQ(Seen(c.value), c.seen);
  }
}

TEST(ValueVisit, TextsAsUtf16AndExactUtf8) {
  const Value v(u"a\u2028\U0001F600");
  EXPECT_EQ(Visit(
                [](auto x) -> std::u16string {
                  if constexpr (std::is_same_v<decltype(x), std::u16string_view>)
                    return std::u16string(x);
                  return u"other";
                },
                v),
            u"a\u2028\U0001F600");
  // A lone surrogate has no UTF-8 form: VisitUtf8 refuses it instead of
  // replacing it, while Visit passes it as it is.
  const Value lone(std::u16string(1, u'\xD800'));
  EXPECT_EQ(ErrorOf([&] { VisitUtf8([](auto) {}, lone); }), kErrTypeMismatch);
  EXPECT_EQ(Visit([](auto x) { return std::is_same_v<decltype(x), std::u16string_view>; }, lone),
            true);
  EXPECT_EQ(TextUtf8(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(ErrorOf([] { TextUtf8(u"\xDE00\xD83D"); }), kErrTypeMismatch);
}

TEST(ValueAccessors, WrongKindThrowsTypeMismatch) {
  struct Case {
    const char* label;
    std::function<void()> read;
  } const cases[] = {
      {"text of a number", [] { Value(1).text(); }},
      {"integer of a text", [] { Value(u"1").integer(); }},
      {"integer of a Boolean", [] { Value(true).integer(); }},
      {"integer of currency", [] { Value::CurrencyUnits(1).integer(); }},
      {"boolean of an integer", [] { Value(1).boolean(); }},
      {"real of an integer", [] { Value(1).real(); }},
      {"currency of an integer", [] { Value(1).currency_units(); }},
      {"error code of an integer", [] { Value(1).error_code(); }},
      {"decimal of a double", [] { Value(1.0).decimal(); }},
      {"object of empty", [] { Value().object(); }},
      {"array of a text", [] { Value(u"a").array(); }},
      {"text of null", [] { Value::Null().text(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ErrorOf(c.read), kErrTypeMismatch);
  }
  Value target(5);
  EXPECT_EQ(Value::Ref(target).integer(), 5);  // through a reference, the right kind reads
}

}  // namespace
}  // namespace orbelin
