// Values that could loop or wrap: reference chains that lead back to
// themselves, collections that would hold themselves, and element counts
// past what can be held.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

#include "orbelin/error.hpp"
#include "orbelin/value.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using testing::ErrorOf;

TEST(ValueReferences, ALoopIsRefusedWhenMade) {
  Value a(5), b(6);
  EXPECT_EQ(ErrorOf([&] { a = Value::Ref(a); }), kErrTypeMismatch);
  EXPECT_EQ(a, Value(5));
  EXPECT_FALSE(a.is_ref());

  a = Value::Ref(b);
  EXPECT_EQ(ErrorOf([&] { b = Value::Ref(a); }), kErrTypeMismatch);
  const Value copy = Value::Ref(a);
  EXPECT_EQ(ErrorOf([&] { b = copy; }), kErrTypeMismatch);  // copying, not moving
  EXPECT_EQ(b, Value(6));
  // Through what a reference refers to: a refers to b, so b cannot refer to a.
  EXPECT_EQ(ErrorOf([&] { a.deref() = a; }), kErrTypeMismatch);
  EXPECT_EQ(a.kind(), kInt32);
}

TEST(ValueReferences, ChainsThatEndStayAllowed) {
  Value target(u"x"), middle = Value::Ref(target), outer = Value::Ref(middle);
  outer = outer;  // a reference assigned to itself stays what it was
  EXPECT_TRUE(outer.is_ref());
  EXPECT_EQ(outer.kind(), kText);
  Value other(1);
  other = outer;  // a second reference into the same chain
  target = Value(2);
  EXPECT_EQ(other, Value(2));
}

TEST(Collections, CannotHoldThemselves) {
  auto inner = std::make_shared<Collection>();
  auto outer = std::make_shared<Collection>();
  Value inner_ref = Value::ObjectRef(inner);
  outer->Add(inner_ref);
  outer->Add(inner_ref);  // the same collection twice is no loop
  const Value outer_ref = Value::ObjectRef(outer);
  struct Case {
    const char* label;
    Value item;
  } const cases[] = {
      {"itself", inner_ref},
      {"a collection that holds it", outer_ref},
      {"an array that holds it", Value::Array({Value(1), outer_ref})},
      {"a record of it", Value::Record(inner)},
      {"a reference to it", Value::Ref(inner_ref)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ErrorOf([&] { inner->Add(c.item); }), kErrTypeMismatch);
    EXPECT_EQ(inner->Count(), 0u);
  }
  inner->Add(Value::NewCollection({Value(1)}));
  EXPECT_EQ(inner->Count(), 1u);
}

TEST(Collections, AreReleasedWithEverythingTheyHold) {
  std::weak_ptr<Collection> watch;
  {
    auto c = std::make_shared<Collection>();
    watch = c;
    const Value self = Value::ObjectRef(c);
    ErrorOf([&] { c->Add(self); });
    ErrorOf([&] { c->Add(Value::Array({self})); });
  }
  EXPECT_TRUE(watch.expired());
}

TEST(ArrayElementCounts, AreComputedWithoutWrapping) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* label;
    std::vector<ArrayBound> bounds;
    std::size_t count;  // when error is 0
    std::int32_t error;
  } const cases[] = {
      {"no dimensions", {}, 0, 0},
      {"one empty dimension", {{0, -1}}, 0, 0},
      {"two by three", {{1, 2}, {-1, 1}}, 6, 0},
      {"an empty dimension after huge ones", {{kMin, kMax}, {kMin, kMax}, {0, -1}}, 0, 0},
      {"2^32 by 2^32 wraps to 0 in 64 bits", {{kMin, kMax}, {kMin, kMax}}, 0, kErrOverflow},
      {"2^31 cubed", {{0, kMax}, {0, kMax}, {0, kMax}}, 0, kErrOverflow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::size_t count = 0;
    EXPECT_EQ(ErrorOf([&] { count = ElementCount(c.bounds); }), c.error);
    if (c.error == 0) EXPECT_EQ(count, c.count);
  }
  // An array claiming more elements than can be held is refused, not taken
  // for an empty one.
  EXPECT_EQ(ErrorOf([&] {
              Value::FromArray({kVariant, {{kMin, kMax}, {kMin, kMax}}, {}});
            }),
            kErrOverflow);
}

}  // namespace
}  // namespace orbelin
