// FormatName decides from one scan, four characters at a time, whether a
// name holds a blank, "." or "(": each must be seen wherever it stands.
#include <gtest/gtest.h>

#include <string>

#include "orbelin/text.hpp"
#include "render/formatting.hpp"

namespace orbelin::internal {
namespace {

TEST(FormatName, SeesTheMarkAtEveryPosition) {
  // Inside the name, so that trimming never takes the mark away.
  for (std::size_t pos = 1; pos < 9; ++pos) {
    std::u16string name = u"abcdefghij";
    SCOPED_TRACE(pos);
    name[pos] = u' ';
    EXPECT_EQ(FormatName(name, true), u"[" + name + u"]");
    name[pos] = u'.';
    EXPECT_EQ(FormatName(name, true), name);
    name[pos] = u'(';
    EXPECT_EQ(FormatName(u" " + name + u" ", true), name);  // trimmed, not bracketed
  }
  // Characters near the marks in value, and units with the top bit set, are
  // no marks.
  const struct {
    const char16_t* name;
    const char16_t* formatted;
  } cases[] = {
      {u"a/b-c+d'e", u"a/b-c+d'e"},
      {u"\u00e9t\u00e9\uFF08\u3000x", u"\u00e9t\u00e9\uFF08\u3000x"},
      {u"\u8000\uFFFF\u802E x", u"[\u8000\uFFFF\u802E x]"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatName(c.name, true), c.formatted);
  EXPECT_EQ(FormatName(u"a b", false), u"a b");
}

}  // namespace
}  // namespace orbelin::internal
