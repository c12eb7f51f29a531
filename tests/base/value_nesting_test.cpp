// How deep Values nest: arrays and collections together at most
// kMaxValueNesting levels (Error 28 beyond, nothing changed), and destroying a
// nest of any depth without recursing through it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "orbelin/error.hpp"
#include "orbelin/value.hpp"
#include "test_util.hpp"

namespace orbelin {
namespace {

using testing::ErrorOf;

// Every way of wrapping a Value one level deeper.
struct Wrapper {
  std::string name;
  std::function<Value(const Value&)> wrap;
};

const Wrapper kWrappers[] = {
    {"Array", [](const Value& v) { return Value::Array({v}); }},
    {"Array with odd lower bound",
     [](const Value& v) {
       return Value::Array({1, v}, -7);
     }},
    {"FromArray, two dimensions",
     [](const Value& v) {
       ArrayData data;
       data.bounds = {{0, 1}, {1, 1}};
       data.elements = {Value(1), v};
       return Value::FromArray(std::move(data));
     }},
    {"NewCollection",
     [](const Value& v) {
       return Value::NewCollection({u"a", v});
     }},
    {"Collection::Add",
     [](const Value& v) {
       auto c = std::make_shared<Collection>();
       c->Add(v);
       return Value::ObjectRef(c);
     }},
    {"array and collection in turn",
     [](const Value& v) { return v.is_array() ? Value::NewCollection({v}) : Value::Array({v}); }},
};

TEST(ValueNesting, EveryContainerStopsAtTheLimit) {
  for (const Wrapper& w : kWrappers) {
    SCOPED_TRACE(w.name);
    Value v(u"bottom");
    for (int level = 1; level < kMaxValueNesting; ++level) v = w.wrap(v);
    // Nesting is depth, not size: siblings just below the limit fit.
    EXPECT_NO_THROW(Value::Array({v, v, Value(1)}));
    v = w.wrap(v);
    const Value deepest = v;
    EXPECT_EQ(ErrorOf([&] { v = w.wrap(v); }), kErrOutOfStackSpace);
    EXPECT_EQ(v, deepest);  // the failed call changed nothing
  }
}

TEST(ValueNesting, AScriptStyleLoopEndsWithError28) {
  // x = Array(x) in a loop, as a script would write it.
  Value x;
  int made = 0;
  const std::int32_t error = ErrorOf([&] {
    for (int i = 0; i < 200000; ++i) {
      x = Value::Array({x});
      ++made;
    }
  });
  EXPECT_EQ(error, kErrOutOfStackSpace);
  EXPECT_EQ(made, kMaxValueNesting);
  EXPECT_EQ(StandardDescription(kErrOutOfStackSpace), std::u16string(u"Out of stack space"));
}

TEST(ValueNesting, CollectionCountsItsDeepestItem) {
  Value deep(1);
  for (int level = 1; level < kMaxValueNesting; ++level) deep = Value::Array({deep});
  auto c = std::make_shared<Collection>();
  c->Add(u"flat");
  c->Add(deep);  // now exactly at the limit
  EXPECT_EQ(c->Count(), 2u);
  EXPECT_EQ(ErrorOf([&] { c->Add(Value::Array({deep})); }), kErrOutOfStackSpace);
  EXPECT_EQ(c->Count(), 2u);
  EXPECT_EQ(ErrorOf([&] { Value::Array({Value::ObjectRef(c)}); }), kErrOutOfStackSpace);
}

// A collection counts its nesting as items are added, so a chain grown at its
// innermost end can be deeper than the limit; releasing it must still not
// recurse once per level (200,000 levels overflow any thread's stack).
TEST(ValueNesting, ReleasingAnyDepthTakesAFlatStack) {
  for (const bool with_arrays : {false, true}) {
    SCOPED_TRACE(with_arrays ? "collections holding arrays" : "collections");
    auto top = std::make_shared<Collection>();
    std::shared_ptr<Collection> innermost = top;
    for (int level = 0; level < 200000; ++level) {
      auto next = std::make_shared<Collection>();
      Value link = Value::ObjectRef(next);
      innermost->Add(with_arrays ? Value::Array({u"x", link}) : link);
      innermost = std::move(next);
    }
    innermost.reset();
    Value holder = Value::ObjectRef(std::move(top));
    holder = Value();  // the last reference: the whole chain goes here
    EXPECT_EQ(holder.kind(), kEmpty);
  }
}

TEST(ValueNesting, SharedPartsSurviveTheRelease) {
  Value shared = Value::Array({u"kept", Value::NewCollection({1, 2})});
  { Value outer = Value::NewCollection({Value::Array({shared}), shared}); }
  ASSERT_TRUE(shared.is_array());
  EXPECT_EQ(shared.array().elements[0], Value(u"kept"));
  EXPECT_EQ(shared.array().elements[1].collection()->Count(), 2u);
}

}  // namespace
}  // namespace orbelin
