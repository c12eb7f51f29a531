// SmallVector: elements inside the object first, on the heap beyond; copies
// and moves must never share or lose a buffer.
#include "base/small_vector.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace orbelin::internal {
namespace {

using Small = SmallVector<int, 4>;

Small Filled(int n) {
  Small v;
  for (int k = 0; k < n; ++k) v.push_back(k);
  return v;
}

std::vector<int> Expected(int n) {
  std::vector<int> v;
  for (int k = 0; k < n; ++k) v.push_back(k);
  return v;
}

TEST(SmallVector, CopiesAndMovesInsideAndOnTheHeap) {
  for (int n : {0, 3, 4, 5, 100}) {  // inside, full inside, just beyond, far beyond
    SCOPED_TRACE(n);
    Small v = Filled(n);
    EXPECT_EQ(v, Expected(n));

    Small copy = v;
    if (n > 0) copy[0] = 42;
    EXPECT_EQ(v, Expected(n));  // the copy has a buffer of its own

    Small moved = std::move(copy);
    EXPECT_TRUE(copy.empty());
    copy.push_back(7);  // a moved-from vector is usable again
    EXPECT_EQ(copy, std::vector<int>{7});
    if (n > 0) EXPECT_EQ(moved[0], 42);
    EXPECT_EQ(moved.size(), static_cast<std::size_t>(n));

    Small assigned = Filled(2);
    assigned = moved;
    EXPECT_EQ(assigned, moved);
    assigned = std::move(moved);
    EXPECT_EQ(assigned.size(), static_cast<std::size_t>(n));
    assigned.push_back(-1);  // grows from wherever its buffer came
    EXPECT_EQ(assigned.back(), -1);
  }
}

TEST(SmallVector, AppendsRunsAndTruncates) {
  SmallVector<char16_t, 4> text;
  text.append(u"ab");
  text.append(u"cdefgh");  // beyond the inline buffer in one step
  text.push_back(u'i');
  EXPECT_EQ(std::u16string_view(text), u"abcdefghi");
  text.truncate(3);
  text.append(std::u16string_view());
  EXPECT_EQ(std::u16string_view(text), u"abc");
  text.clear();
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace orbelin::internal
