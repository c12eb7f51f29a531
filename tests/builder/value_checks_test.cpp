// Which Values the builder accepts, the list walk and the "has text" test.
#include "builder/value_checks.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orbelin/error.hpp"
#include "orbelin/value.hpp"
#include "test_util.hpp"

namespace orbelin::internal {
namespace {

using testing::OtherObjectRef;

// A two-by-two array: a single position addresses none of its elements.
Value TwoDimensional() {
  ArrayData data;
  data.element_kind = kVariant;
  data.bounds = {{0, 1}, {0, 1}};
  data.elements = {Value(1), Value(2), Value(3), Value(4)};
  return Value::FromArray(std::move(data));
}

// The answer of IsValidValue, or the number of the error it let through.
constexpr int kValid = 1;
constexpr int kInvalid = 0;
constexpr int kSubscript = -kErrSubscriptOutOfRange;

int Check(const Value& v) {
  try {
    return IsValidValue(v) ? kValid : kInvalid;
  } catch (const Error& e) {
    return -e.number();
  }
}

struct ValidityCase {
  const char* name;
  Value value;
  int want;
};

TEST(IsValidValue, JudgesEachKindAndEachListShape) {
  Value missing_target = Value::Missing();
  Value text_target(u"a");
  const std::vector<ValidityCase> cases = {
      // Scalars: everything but error codes, data objects and records.
      {"empty", Value(), kValid},
      {"null", Value::Null(), kValid},
      {"text", Value(u"a"), kValid},
      {"empty text", Value(u""), kValid},
      {"int16", Value(std::int16_t{2}), kValid},
      {"int32", Value(3), kValid},
      {"single", Value::Single(1.5f), kValid},
      {"double", Value(2.5), kValid},
      {"currency", Value::CurrencyUnits(15000), kValid},
      {"date", Value::DateFromParts(2026, 12, 22), kValid},
      {"boolean", Value(true), kValid},
      {"decimal", Value::FromDecimal(Decimal{0, 125, 2, false}), kValid},
      {"byte", Value::Byte(7), kValid},
      {"lone machine-size integer", Value::IntPtr(22), kValid},
      {"omitted argument", Value::Missing(), kInvalid},
      {"other error code", Value::ErrorCode(5), kInvalid},
      {"record", Value::Record(), kInvalid},
      {"data object", Value::DataObject(), kInvalid},
      {"null object reference", Value::Nothing(), kInvalid},
      {"object that is not a collection", OtherObjectRef(), kInvalid},
      {"reference to an omitted argument", Value::Ref(missing_target), kInvalid},
      {"reference to a text", Value::Ref(text_target), kValid},

      // Collections: items by the item check.
      {"empty collection", Value::NewCollection(), kValid},
      {"collection of 1, a and another object", Value::NewCollection({1, u"a", OtherObjectRef()}),
       kValid},
      {"collection holding a null object reference", Value::NewCollection({Value::Nothing()}),
       kValid},
      {"collection of 1 and an error code", Value::NewCollection({1, Value::Missing()}), kInvalid},
      {"collection holding a machine-size integer", Value::NewCollection({Value::IntPtr(1)}),
       kInvalid},
      {"collection holding a record", Value::NewCollection({u"a", Value::Record()}), kInvalid},
      {"collection holding a data object", Value::NewCollection({Value::DataObject()}), kInvalid},
      {"collection inside a collection is not looked into",
       Value::NewCollection({Value::NewCollection({Value::Missing()})}), kValid},

      // Arrays: walked from 0 or 1, items by the item check.
      {"array with no elements", Value::Array({}), kValid},
      {"array 1..3", Value::Array({1, 2, 3}, 1), kValid},
      {"array 1..3, refused item at 2", Value::Array({1, Value::Missing(), 3}, 1), kInvalid},
      {"array -2..2, refused item at -1 goes unseen",
       Value::Array({1, Value::Missing(), 3, 4, 5}, -2), kValid},
      {"array -2..2, refused item at 0", Value::Array({1, 2, Value::Missing(), 4, 5}, -2),
       kInvalid},
      {"array 3..5", Value::Array({1, 2, 3}, 3), kSubscript},
      {"array with no elements based at 5", Value::Array({}, 5), kSubscript},
      {"unsized array", Value::UnsizedArray(), kSubscript},
      {"two-dimensional array", TwoDimensional(), kSubscript},
      {"array holding a machine-size integer", Value::Array({Value::IntPtr(1)}), kInvalid},
      {"array of a and an array of Values", Value::Array({u"a", Value::Array({1})}), kInvalid},
      {"array of a and an array of texts", Value::Array({u"a", Value::TypedArray(kText, {u"x"})}),
       kValid},
      {"array inside an array is judged by its kind alone",
       Value::Array({Value::TypedArray(kErrorCode, {Value::Missing()})}), kValid},
      {"array of texts", Value::TypedArray(kText, {u"a", u"b"}), kValid},
      {"array of machine-size integers", Value::TypedArray(kIntPtr, {Value::IntPtr(1)}), kInvalid},
      {"array holding an object", Value::Array({OtherObjectRef()}), kValid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Check(c.value), c.want);
  }
}

std::vector<std::int64_t> Walked(const Value& list) {
  std::vector<std::int64_t> seen;
  WalkList(list, [&seen](const Value& item) {
    seen.push_back(item.integer());
    return true;
  });
  return seen;
}

TEST(WalkList, StartsAtZeroOrOne) {
  using Seen = std::vector<std::int64_t>;
  EXPECT_EQ(Walked(Value::Array({10, 11, 12})), (Seen{10, 11, 12}));
  EXPECT_EQ(Walked(Value::Array({10, 11, 12}, 1)), (Seen{10, 11, 12}));
  EXPECT_EQ(Walked(Value::Array({10, 11, 12, 13, 14}, -2)), (Seen{12, 13, 14}));
  EXPECT_EQ(Walked(Value::TypedArray(kInt32, {10, 11})), (Seen{10, 11}));
  EXPECT_EQ(Walked(Value::NewCollection({12, 10, 11})), (Seen{12, 10, 11}));
  EXPECT_EQ(Walked(Value::Array({})), Seen{});
  EXPECT_EQ(Walked(Value::NewCollection()), Seen{});
}

TEST(WalkList, StopsWhenAskedTo) {
  int visits = 0;
  WalkList(Value::NewCollection({1, 2, 3}), [&visits](const Value&) { return ++visits < 2; });
  EXPECT_EQ(visits, 2);
}

TEST(ListShape, TellsArraysAndCollectionsFromEverythingElse) {
  EXPECT_EQ(ShapeOf(Value::Array({})), ListShape::kArray);
  EXPECT_EQ(ShapeOf(Value::UnsizedArray()), ListShape::kArray);
  EXPECT_EQ(ShapeOf(Value::TypedArray(kText, {u"a"})), ListShape::kArray);
  EXPECT_EQ(ShapeOf(Value::NewCollection()), ListShape::kCollection);
  Value target = Value::NewCollection({1});
  EXPECT_EQ(ShapeOf(Value::Ref(target)), ListShape::kCollection);
  for (const Value& v : {Value(u"abc"), Value(5), Value(), Value::Null(), Value::Nothing(),
                         OtherObjectRef(), Value::Missing()}) {
    EXPECT_EQ(ShapeOf(v), ListShape::kNotAList);
  }
}

TEST(HasText, IsFalseOnlyForEmptyNullAndEmptyText) {
  EXPECT_FALSE(HasText(Value()));
  EXPECT_FALSE(HasText(Value::Null()));
  EXPECT_FALSE(HasText(Value(u"")));
  EXPECT_TRUE(HasText(Value(u"   ")));
  EXPECT_TRUE(HasText(Value(0)));
  EXPECT_TRUE(HasText(Value(false)));
  try {
    HasText(Value::Array({u"a"}));
    ADD_FAILURE() << "an array has no text";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kErrTypeMismatch);
  }
}

}  // namespace
}  // namespace orbelin::internal
