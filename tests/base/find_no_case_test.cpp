// FindNoCase looks for the needle's first unit in both ASCII cases and for
// units beyond ASCII that fold to it.
#include <gtest/gtest.h>

#include "base/text_util.hpp"

namespace orbelin::internal {
namespace {

TEST(FindNoCase, FindsEveryFormOfTheFirstUnit) {
  constexpr auto npos = std::u16string_view::npos;
  const struct {
    std::u16string_view haystack, needle;
    std::size_t from, found;
  } cases[] = {
      {u"a jOIN b", u"JOIN", 0, 2},
      {u"a Join b join", u"JOIN", 0, 2},
      {u"a Join b join", u"JOIN", 3, 9},
      {u"abc", u"x", 0, npos},
      {u"a Join b JOIN", u"join", 3, 9},
      {u"\u212Aey", u"key", 0, 0},  // the Kelvin sign folds to "k"
      {u"x \u00C9t\u00E9", u"\u00E9T\u00C9", 0, 2},
      {u"JOI", u"JOIN", 0, npos},
      {u"@OIN [OIN", u"`oin", 0, npos},  // "@" and "[" are no letters
      // Longer texts are searched four units at a time: a match at each
      // place in a block of four, in the last units, after a unit beyond
      // ASCII that is not a candidate, and after a first unit that does not
      // go on as the needle.
      {u"0123456789jOIN", u"join", 0, 10},
      {u"01234567890JOIN", u"join", 0, 11},
      {u"012345678901Join", u"join", 2, 12},
      {u"0123456789012JOIN", u"join", 5, 13},
      {u"0123é567jo jOin", u"join", 0, 11},
      {u"0123456789abcdeJOI", u"join", 0, npos},
      {u"0123 Key 89ab", u"KEY", 1, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(FindNoCase(c.haystack, c.needle, c.from), c.found);
}

}  // namespace
}  // namespace orbelin::internal
