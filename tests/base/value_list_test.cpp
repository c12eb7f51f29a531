// ValueList: texts kept in one buffer beside the Values of other kinds; the
// list must read back as the Values in the order they were added.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "base/value_list.hpp"

namespace orbelin::internal {
namespace {

TEST(ValueList, ReadsBackTextsAndValuesInOrder) {
  Value target(u"by reference");
  const std::vector<Value> added = {Value(u"'a'"),      Value(1),      Value(u""),     Value(),
                                    Value::Ref(target), Value::Null(), Value(u"b, c"), Value(2.5)};
  ValueList list;
  for (const Value& v : added) list.push_back(v);
  ASSERT_EQ(list.size(), added.size());
  for (std::size_t k = 0; k < added.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(list[k], added[k]);
    EXPECT_FALSE(list[k].is_ref());
    // A text is read through text(), any other kind through value().
    if (added[k].kind() == kText) {
      EXPECT_EQ(list.value(k), nullptr);
      EXPECT_EQ(list.text(k), added[k].text());
    } else {
      ASSERT_NE(list.value(k), nullptr);
      EXPECT_EQ(*list.value(k), added[k]);
    }
  }
}

TEST(ValueList, EqualWhenTheSameValuesWereAddedInAnyWay) {
  ValueList a{Value(u"x"), Value(3)};
  ValueList b;
  b.AppendText([](auto& chars) { chars.append(u"x"); });
  b.push_back(Value(3));
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == (ValueList{Value(3), Value(u"x")}));
  EXPECT_FALSE(a == (ValueList{Value(u"x"), Value(u"3")}));  // the number 3 is not the text "3"
  EXPECT_FALSE(a == (ValueList{Value(u"x")}));
  a.clear();
  EXPECT_TRUE(a.empty());
  EXPECT_TRUE(a == ValueList());
}

TEST(ValueList, AFailedTextLeavesTheListAsItWas) {
  ValueList list{Value(u"first"), Value(1)};
  const ValueList before = list;
  EXPECT_THROW(list.AppendText([](auto& chars) {
    chars.append(u"half written");
    throw std::runtime_error("fails");
  }),
               std::runtime_error);
  EXPECT_TRUE(list == before);
  list.AddText(u"next");
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.text(2), u"next");
  EXPECT_EQ(list.text(0), u"first");
}

}  // namespace
}  // namespace orbelin::internal
