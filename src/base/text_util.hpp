// 16-bit text helpers shared by the builder and the renderer: trimming, and
// comparison, hashing and search without regard to letter case.
#ifndef ORBELIN_BASE_TEXT_UTIL_HPP_
#define ORBELIN_BASE_TEXT_UTIL_HPP_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbelin::internal {

// Removes blanks (code 32 only) at both ends.
std::u16string_view Trim(std::u16string_view s) noexcept;

// Whether s holds a surrogate that is not half of a pair: a text no other
// encoding can carry unchanged.
bool HasLoneSurrogate(std::u16string_view s) noexcept;

// Simple case folding of one 16-bit unit; surrogates fold to themselves.
// Inline for ASCII, which is nearly every name.
char16_t FoldCaseBeyondAscii(char16_t c) noexcept;
inline char16_t FoldCase(char16_t c) noexcept {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
  return FoldCaseBeyondAscii(c);
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) noexcept;

// A hash that agrees with EqualsNoCase: equal texts in any letter case hash alike.
std::size_t HashNoCase(std::u16string_view s) noexcept;

// The first occurrence of needle in haystack at or after from, in any letter
// case, or npos.
std::size_t FindNoCase(std::u16string_view haystack, std::u16string_view needle,
                       std::size_t from = 0) noexcept;

// True for the characters that make up a word: ASCII letters and digits, "_"
// and every character at or above U+0080.
bool IsWordChar(char16_t c) noexcept;

// Appends the text of a 64-bit signed number in decimal to out, a
// std::u16string or one of the lists' buffers.
template <typename Out>
void AppendDecimal(Out& out, std::int64_t n) {
  // Two digits a step, from a table of the hundred pairs.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char16_t buf[24];
  char16_t* p = buf + 24;
  std::uint64_t m = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  while (m >= 100) {
    const std::size_t pair = static_cast<std::size_t>(m % 100) * 2;
    m /= 100;
    *--p = static_cast<char16_t>(kPairs[pair + 1]);
    *--p = static_cast<char16_t>(kPairs[pair]);
  }
  if (m >= 10) {
    *--p = static_cast<char16_t>(kPairs[m * 2 + 1]);
    *--p = static_cast<char16_t>(kPairs[m * 2]);
  } else {
    *--p = static_cast<char16_t>(u'0' + m);
  }
  if (n < 0) *--p = u'-';
  out.append(std::u16string_view(p, static_cast<std::size_t>(buf + 24 - p)));
}

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_TEXT_UTIL_HPP_
