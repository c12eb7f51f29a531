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
  };
  for (const auto& c : cases) EXPECT_EQ(FindNoCase(c.haystack, c.needle, c.from), c.found);
}

}  // namespace
}  // namespace orbelin::internal
