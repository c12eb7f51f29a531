// A pattern value's characters escaped so that they match literally, in
// each family of WildcardEscape.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_list.hpp"
#include "orbelin/enums.hpp"
#include "render/engine_profile.hpp"
#include "render/formatting.hpp"

namespace orbelin::internal {

template <typename Out>
std::u16string_view AppendEscapedPatternValue(Out& out, std::u16string_view value,
                                              WildcardEscape family) {
  // The characters each family gives a meaning inside a pattern.
  const std::u16string_view special = family == WildcardEscape::kStarBrackets      ? u"[*?#"
                                      : family == WildcardEscape::kPercentBrackets ? u"[%_"
                                      : family == WildcardEscape::kGlob            ? u"[*?"
                                                                                   : u"!%_[";
  for (const char16_t c : value) {
    if (special.find(c) == std::u16string_view::npos) {
      out.push_back(c);
    } else if (family == WildcardEscape::kBang) {
      out.push_back(u'!');
      out.push_back(c);
    } else {
      out.push_back(u'[');
      out.push_back(c);
      out.push_back(u']');
    }
  }
  return family == WildcardEscape::kBang ? std::u16string_view(u" ESCAPE '!'")
                                         : std::u16string_view();
}

template std::u16string_view AppendEscapedPatternValue(std::u16string&, std::u16string_view,
                                                       WildcardEscape);
template std::u16string_view AppendEscapedPatternValue(TextBuffer&, std::u16string_view,
                                                       WildcardEscape);
template std::u16string_view AppendEscapedPatternValue(TextList::Chars&, std::u16string_view,
                                                       WildcardEscape);

}  // namespace orbelin::internal
