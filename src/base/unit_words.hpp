// Tests on four 16-bit units at once, read as one 64-bit word: the scans of
// names and texts use them to pass over the common units a word at a time.
// Each test says whether any unit of the word passes; none says which.
#ifndef ORBELIN_BASE_UNIT_WORDS_HPP_
#define ORBELIN_BASE_UNIT_WORDS_HPP_

#include <cstdint>
#include <cstring>
#include <string_view>

namespace orbelin::internal {

// The halves of a surrogate pair.
constexpr bool IsHighSurrogate(char16_t c) noexcept { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) noexcept { return c >= 0xDC00 && c <= 0xDFFF; }

inline constexpr std::uint64_t kUnitOnes = 0x0001000100010001ull;
inline constexpr std::uint64_t kUnitTopBits = 0x8000800080008000ull;

// The four units from units[0] on.
inline std::uint64_t LoadUnits(const char16_t* units) noexcept {
  std::uint64_t w;
  std::memcpy(&w, units, sizeof w);
  return w;
}

// Whether a unit is below n (n at most 0x8000): a unit below n borrows
// through its top bit when n is subtracted from it, and no unit does unless
// one is below n.
constexpr bool HasUnitBelow(std::uint64_t w, char16_t n) noexcept {
  return ((w - kUnitOnes * n) & ~w & kUnitTopBits) != 0;
}
// Whether a unit equals c: one that XOR with c leaves below 1.
constexpr bool HasUnit(std::uint64_t w, char16_t c) noexcept {
  return HasUnitBelow(w ^ (kUnitOnes * c), 1);
}
// Whether every unit is ASCII.
constexpr bool AllAscii(std::uint64_t w) noexcept { return (w & 0xFF80FF80FF80FF80ull) == 0; }
// Whether a unit is a surrogate, U+D800 to U+DFFF.
constexpr bool HasSurrogate(std::uint64_t w) noexcept {
  return HasUnit(w & 0xF800F800F800F800ull, 0xD800);
}

// Whether any unit of s passes test, which takes four units at a time in a
// word; the units past a multiple of four are tested in the last four again,
// and a text of fewer than four a unit at a time (unit_test).
template <typename WordTest, typename UnitTest>
bool AnyUnit(std::u16string_view s, WordTest word_test, UnitTest unit_test) noexcept {
  const std::size_t n = s.size();
  if (n < 4) {
    for (char16_t c : s) {
      if (unit_test(c)) return true;
    }
    return false;
  }
  for (std::size_t i = 0; i + 4 <= n; i += 4) {
    if (word_test(LoadUnits(s.data() + i))) return true;
  }
  return n % 4 != 0 && word_test(LoadUnits(s.data() + n - 4));
}

// ASCII without NUL or backslash: nothing an engine refuses or reads
// otherwise in any session. IsPlainAsciiWord: four units at a time.
constexpr bool IsPlainAsciiUnit(char16_t c) noexcept {
  return static_cast<char16_t>(c - 1) < 0x7F && c != u'\\';
}
constexpr bool IsPlainAsciiWord(std::uint64_t w) noexcept {
  return AllAscii(w) && !HasUnitBelow(w, 1) && !HasUnit(w, u'\\');
}

// Whether s holds c.
inline bool ContainsUnit(std::u16string_view s, char16_t c) noexcept {
  return AnyUnit(
      s, [c](std::uint64_t w) { return HasUnit(w, c); }, [c](char16_t u) { return u == c; });
}

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_UNIT_WORDS_HPP_
