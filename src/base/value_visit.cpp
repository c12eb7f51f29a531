// The exact UTF-8 form of a text, as VisitUtf8 passes it.
#include "orbelin/value_visit.hpp"

#include "orbelin/error.hpp"
#include "orbelin/text.hpp"

namespace orbelin {

std::string TextUtf8(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0xD800 || c > 0xDFFF) continue;
    const bool paired =
        c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (!paired) throw Error::FromNumber(kErrTypeMismatch);
    ++i;
  }
  return ToUtf8(text);
}

}  // namespace orbelin
