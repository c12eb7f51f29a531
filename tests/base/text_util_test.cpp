// Trimming, comparison without regard to letter case (FindNoCase has a file
// of its own), and UTF-8 conversion.
#include "base/text_util.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "orbelin/text.hpp"

namespace orbelin::internal {
namespace {

TEST(TextUtil, TrimRemovesBlanksOnly) {
  EXPECT_EQ(Trim(u"  a b  "), u"a b");
  EXPECT_EQ(Trim(u"\ta\t"), u"\ta\t");
  EXPECT_EQ(Trim(u"   "), u"");
}

TEST(TextUtil, CaseInsensitiveComparisonFoldsUnicode) {
  EXPECT_TRUE(EqualsNoCase(u"Orders", u"oRDERS"));
  EXPECT_TRUE(EqualsNoCase(u"\u00C9T\u00C9", u"\u00E9t\u00E9"));            // accented Latin
  EXPECT_TRUE(EqualsNoCase(u"\u03A3\u039F\u03A6", u"\u03C3\u03BF\u03C6"));  // Greek
  EXPECT_TRUE(EqualsNoCase(u"\u0416", u"\u0436"));                          // Cyrillic
  EXPECT_TRUE(EqualsNoCase(u"\u2126", u"\u03C9"));  // Ohm sign folds to omega
  EXPECT_FALSE(EqualsNoCase(u"Orders", u"Order"));
  EXPECT_FALSE(EqualsNoCase(u"i", u"\u0131"));  // dotless i stays apart
  // Four units at a time: a difference in any block, the overlapping last
  // one included, and letters beyond ASCII beside ASCII ones in a block.
  EXPECT_TRUE(EqualsNoCase(u"Sales Region 12", u"sALES rEGION 12"));
  EXPECT_FALSE(EqualsNoCase(u"Sales Region 12", u"Sales Region 13"));
  EXPECT_FALSE(EqualsNoCase(u"Sales Region 12", u"Sales Regi0n 12"));
  EXPECT_FALSE(EqualsNoCase(u"Xales Region 12", u"Sales Region 12"));
  EXPECT_TRUE(EqualsNoCase(u"Caf\u00C9 Royal", u"cAF\u00E9 rOYAL"));
  EXPECT_FALSE(EqualsNoCase(u"@[@[", u"`{`{"));  // the neighbours of the letters
  EXPECT_EQ(HashNoCase(u"\u00C9t\u00E9"), HashNoCase(u"\u00E9T\u00C9"));
}

TEST(TextUtil, DecimalsAtEveryDigitCountAndBothEnds) {
  const std::int64_t kCases[] = {0,   7,    9,          10,        42,        99,
                                 100, 101,  999,        1000,      -1,        -10,
                                 -99, -100, 1234567890, INT64_MAX, INT64_MIN, 1000000000000000000};
  for (const std::int64_t n : kCases) {
    std::u16string out = u"x";
    AppendDecimal(out, n);
    EXPECT_EQ(out, u"x" + FromUtf8(std::to_string(n))) << n;
  }
}

// A character of each UTF-8 length at every place in and around the runs of
// ASCII that are converted a word at a time.
TEST(Utf8, EveryLengthAtEveryPlaceAmongAscii) {
  const std::pair<std::u16string, std::string> kCharacters[] = {
      {u"\u00E9", "\xC3\xA9"},
      {u"\u20AC", "\xE2\x82\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\xD800", "\xEF\xBF\xBD"}};  // a lone surrogate: U+FFFD
  for (const auto& [units, bytes] : kCharacters) {
    for (std::size_t before = 0; before <= 17; ++before) {
      for (const std::size_t after : {0, 1, 3, 4, 7, 8, 9}) {
        const std::u16string text =
            std::u16string(before, u'a') + units + std::u16string(after, u'b');
        const std::string utf8 = std::string(before, 'a') + bytes + std::string(after, 'b');
        EXPECT_EQ(ToUtf8(text), utf8) << before << " " << after;
        if (units != u"\xD800") EXPECT_EQ(FromUtf8(utf8), text) << before << " " << after;
      }
    }
  }
}

TEST(Utf8, RoundTripsAndReplacesMalformedInput) {
  const std::string text = "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80";
  EXPECT_EQ(FromUtf8(text), u"Caf\u00E9 \u20AC \U0001F600");
  EXPECT_EQ(ToUtf8(FromUtf8(text)), text);
  EXPECT_EQ(FromUtf8("a\xFF"
                     "b"),
            u"a\uFFFDb");
  EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD");      // overlong
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD");  // encoded surrogate
  EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");  // lone surrogate
}

}  // namespace
}  // namespace orbelin::internal
