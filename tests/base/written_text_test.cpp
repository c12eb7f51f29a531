// WrittenText: a text of a length known beforehand, written in place.
#include "base/written_text.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <stdexcept>
#include <string>

namespace orbelin::internal {
namespace {

// Lengths on both sides of what a string holds inside itself (7 units) and
// of the capacities it grows through, where the library's own length can
// differ from the one asked for.
TEST(WrittenText, HasExactlyTheLengthAskedFor) {
  for (std::size_t length : {0, 1, 7, 8, 13, 14, 15, 29, 1000, 100001}) {
    SCOPED_TRACE(length);
    const std::u16string text = WrittenText(length, [length](char16_t* first) {
      for (std::size_t k = 0; k < length; ++k) first[k] = static_cast<char16_t>(u'a' + k % 26);
    });
    ASSERT_EQ(text.size(), length);
    for (std::size_t k = 0; k < length; ++k) ASSERT_EQ(text[k], u'a' + k % 26) << k;
  }
}

TEST(WrittenText, PassesOnWhatTheWriterThrows) {
  EXPECT_THROW(WrittenText(100, [](char16_t*) { throw std::runtime_error("write"); }),
               std::runtime_error);
}

}  // namespace
}  // namespace orbelin::internal
