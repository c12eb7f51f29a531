// Conversions between UTF-8 and the 16-bit text the component works in.
// Threads: pure functions of their arguments; any thread may call them at
// any time.
#ifndef ORBELIN_TEXT_HPP_
#define ORBELIN_TEXT_HPP_

#include <string>
#include <string_view>

#include "orbelin/export.hpp"

namespace orbelin {

// Decodes UTF-8. A malformed sequence becomes U+FFFD; characters beyond the
// basic plane become surrogate pairs.
ORBELIN_EXPORT std::u16string FromUtf8(std::string_view utf8);

// Decodes UTF-8 that must be well formed: a malformed sequence throws
// orbelin::Error 13 (type mismatch) instead of becoming U+FFFD.
ORBELIN_EXPORT std::u16string FromUtf8Strict(std::string_view utf8);

// Encodes 16-bit text as UTF-8. A lone surrogate becomes U+FFFD.
ORBELIN_EXPORT std::string ToUtf8(std::u16string_view text);

}  // namespace orbelin

#endif  // ORBELIN_TEXT_HPP_
