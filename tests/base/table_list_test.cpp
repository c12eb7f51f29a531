// The table list's look-up, scanned while short and indexed beyond, and the
// hash its index rests on.
#include "base/text_list.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/text_util.hpp"
#include "orbelin/text.hpp"

namespace orbelin::internal {
namespace {

std::u16string Upper(std::u16string s) {
  for (char16_t& c : s) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    if (c == u'\u00E9') c = u'\u00C9';
  }
  return s;
}

TEST(TableList, FindsEveryNameInAnyLetterCaseAsItGrows) {
  TableList tables;
  std::vector<std::u16string> names;
  for (int k = 0; k < 40; ++k) {
    // Long enough for whole four-unit blocks, some holding a non-ASCII letter.
    names.push_back((k % 3 == 0 ? u"caf\u00e9 " : u"orders ") + FromUtf8(std::to_string(k)));
    ASSERT_FALSE(tables.Contains(Upper(names.back())));
    tables.Add(names.back());
    for (std::size_t pos = 0; pos < names.size(); ++pos) {
      ASSERT_EQ(tables.Find(Upper(names[pos])), static_cast<std::ptrdiff_t>(pos)) << k;
    }
    ASSERT_FALSE(tables.Contains(u"orders x"));
  }
  tables.clear();
  EXPECT_FALSE(tables.Contains(names[0]));
  tables.Add(names[0]);
  EXPECT_EQ(tables.Find(Upper(names[0])), 0);
}

TEST(HashNoCase, AgreesWithEqualsNoCase) {
  const struct {
    const char16_t* a;
    const char16_t* b;
  } same[] = {
      {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", u"abcdefghijklmnopqrstuvwxyz"},
      {u"Order Details", u"oRDER dETAILS"},
      {u"Caf\u00C9 Royal", u"cAF\u00E9 rOYAL"},  // a block holding a non-ASCII letter
      {u"\u0416\u0416\u0416\u0416x", u"\u0436\u0436\u0436\u0436X"},
      {u"Ab", u"aB"},                      // shorter than a block
      {u"Orders\u00C9", u"oRDERS\u00E9"},  // a non-ASCII letter in the overlapping last block
  };
  for (const auto& c : same) {
    EXPECT_TRUE(EqualsNoCase(c.a, c.b));
    EXPECT_EQ(HashNoCase(c.a), HashNoCase(c.b)) << ToUtf8(c.a);
  }
  // The neighbours of the letters do not fold: "@[`{" are four other characters.
  EXPECT_FALSE(EqualsNoCase(u"@[@[", u"`{`{"));
  TableList tables;
  for (const char16_t* name : {u"@[@[", u"`{`{", u"AZAZ", u"azaz"}) {
    if (!tables.Contains(name)) tables.Add(name);
  }
  for (int k = 0; k < 10; ++k) tables.Add(u"t" + FromUtf8(std::to_string(k)));
  EXPECT_EQ(tables.Find(u"`{`{"), 1);
  EXPECT_EQ(tables.Find(u"aZaZ"), 2);
  EXPECT_EQ(tables.size(), 13u);
}

}  // namespace
}  // namespace orbelin::internal
