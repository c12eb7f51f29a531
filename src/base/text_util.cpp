// Trimming, case folding, comparison and search without regard to letter
// case, the word-character test and decimal digits.
#include "base/text_util.hpp"

#include <cstdint>
#include <cstring>

#include "base/unit_words.hpp"

namespace orbelin::internal {
namespace {
#include "base/case_folding_table.inc"
}  // namespace

std::u16string_view Trim(std::u16string_view s) noexcept {
  std::size_t begin = 0, end = s.size();
  while (begin < end && s[begin] == u' ') ++begin;
  while (end > begin && s[end - 1] == u' ') --end;
  return s.substr(begin, end - begin);
}

bool HasLoneSurrogate(std::u16string_view s) noexcept {
  // Most texts hold no surrogate at all: passed over four units at a time.
  std::size_t i = 0;
  while (i + 4 <= s.size() && !HasSurrogate(LoadUnits(s.data() + i))) i += 4;
  for (; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (!IsHighSurrogate(c) && !IsLowSurrogate(c)) continue;
    if (IsLowSurrogate(c) || i + 1 == s.size() || !IsLowSurrogate(s[i + 1])) return true;
    ++i;
  }
  return false;
}

char16_t FoldCaseBeyondAscii(char16_t c) noexcept {
  return static_cast<char16_t>(c + kFoldDelta[kFoldBlock[c >> 8]][c & 0xFF]);
}

namespace {

constexpr std::uint64_t kBeyondAsciiBits = 0xFF80FF80FF80FF80ull;
constexpr std::uint64_t kHashMultiplier = 0x9E3779B97F4A7C15ull;

// Calls add(block) for the units of s four at a time in a word, the units
// past a multiple of four in the last four again, and a text shorter than
// four as one block filled up with zero units; stops when add returns false.
template <typename Add>
[[gnu::always_inline]] inline bool ForEachBlock(std::u16string_view s, Add add) noexcept {
  const std::size_t n = s.size();
  std::uint64_t w = 0;
  if (n < 4) {
    for (std::size_t k = 0; k < n; ++k) w |= std::uint64_t{s[k]} << (16 * k);
    return add(w);
  }
  for (std::size_t i = 0; i + 4 <= n; i += 4) {
    std::memcpy(&w, s.data() + i, sizeof w);
    if (!add(w)) return false;
  }
  if (n % 4 == 0) return true;
  std::memcpy(&w, s.data() + n - 4, sizeof w);
  return add(w);
}

// Four ASCII units folded at once by arithmetic on the word: a unit gets
// bit 7 from the first sum when it is at least 'A' and from the second when
// it is above 'Z', and letters get 0x20 added.
inline std::uint64_t FoldAsciiUnits(std::uint64_t w) noexcept {
  const std::uint64_t at_least_a = w + 0x003F003F003F003Full;
  const std::uint64_t above_z = w + 0x0025002500250025ull;
  return w | (((at_least_a & ~above_z) & 0x0080008000800080ull) >> 2);
}

// Four units of any kind folded one by one.
std::uint64_t FoldUnits(std::uint64_t w) noexcept {
  std::uint64_t folded = 0;
  for (int k = 0; k < 4; ++k) {
    folded |= std::uint64_t{FoldCase(static_cast<char16_t>(w >> (16 * k)))} << (16 * k);
  }
  return folded;
}

std::size_t FinishHash(std::uint64_t h) noexcept {
  h ^= h >> 32;
  h *= kHashMultiplier;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// HashNoCase of a text holding a unit beyond ASCII. Out of line, so that
// hashing ASCII, nearly every name, stays short.
[[gnu::noinline]] std::size_t HashNoCaseBeyondAscii(std::u16string_view s) noexcept {
  std::uint64_t h = s.size() * kHashMultiplier;
  ForEachBlock(s, [&h](std::uint64_t w) {
    h = (h ^ FoldUnits(w)) * kHashMultiplier;
    return true;
  });
  return FinishHash(h);
}

}  // namespace

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) noexcept {
  if (a.size() != b.size()) return false;
  // Four units at a time: equal blocks pass at once, ASCII ones folded
  // together; a block with a unit beyond ASCII is compared unit by unit. The
  // units past a multiple of four are compared in the last four again.
  auto equal_blocks = [&](std::size_t i) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, sizeof x);
    std::memcpy(&y, b.data() + i, sizeof y);
    if (x == y) return true;
    if (((x | y) & kBeyondAsciiBits) == 0) return FoldAsciiUnits(x) == FoldAsciiUnits(y);
    for (std::size_t k = i; k < i + 4; ++k) {
      if (a[k] != b[k] && FoldCase(a[k]) != FoldCase(b[k])) return false;
    }
    return true;
  };
  const std::size_t n = a.size();
  if (n < 4) {
    for (std::size_t k = 0; k < n; ++k) {
      if (a[k] != b[k] && FoldCase(a[k]) != FoldCase(b[k])) return false;
    }
    return true;
  }
  for (std::size_t i = 0; i + 4 <= n; i += 4) {
    if (!equal_blocks(i)) return false;
  }
  return n % 4 == 0 || equal_blocks(n - 4);
}

std::size_t HashNoCase(std::u16string_view s) noexcept {
  // The hash is one of the length and the folded blocks only, so texts
  // equal in any letter case hash alike; an ASCII block folds as FoldUnits
  // would fold it.
  std::uint64_t h = s.size() * kHashMultiplier;
  const bool ascii = ForEachBlock(s, [&h](std::uint64_t w) {
    if ((w & kBeyondAsciiBits) != 0) return false;
    h = (h ^ FoldAsciiUnits(w)) * kHashMultiplier;
    return true;
  });
  return ascii ? FinishHash(h) : HashNoCaseBeyondAscii(s);
}

std::size_t FindNoCase(std::u16string_view haystack, std::u16string_view needle,
                       std::size_t from) noexcept {
  if (needle.empty()) return from <= haystack.size() ? from : std::u16string_view::npos;
  if (haystack.size() < needle.size()) return std::u16string_view::npos;
  // A candidate starts with the needle's first unit in either ASCII case, or
  // with a unit beyond ASCII that folds to it (the Kelvin sign to "k").
  const char16_t first = FoldCase(needle[0]);
  const char16_t upper = first >= u'a' && first <= u'z' ? static_cast<char16_t>(first - 32) : first;
  auto is_candidate = [&](char16_t c) {
    return c == first || c == upper || (c >= 0x80 && FoldCase(c) == first);
  };
  // Candidates are rare, so the text is searched four units at a time for a
  // word that may hold one: a unit equal to either form of the first unit
  // (a unit XOR it leaves below 1 borrows through its top bit), or beyond
  // ASCII.
  const std::size_t last = haystack.size() - needle.size();  // the last candidate position
  std::size_t i = from;
  for (; i + 4 <= haystack.size() && i <= last; i += 4) {
    const std::uint64_t w = LoadUnits(haystack.data() + i);
    if (!HasUnit(w, first) && !HasUnit(w, upper) && AllAscii(w)) continue;
    for (std::size_t k = i; k < i + 4 && k <= last; ++k) {
      if (is_candidate(haystack[k]) && EqualsNoCase(haystack.substr(k, needle.size()), needle)) {
        return k;
      }
    }
  }
  for (; i <= last; ++i) {
    if (is_candidate(haystack[i]) && EqualsNoCase(haystack.substr(i, needle.size()), needle)) {
      return i;
    }
  }
  return std::u16string_view::npos;
}

bool IsWordChar(char16_t c) noexcept {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'_' || c >= 0x80;
}

}  // namespace orbelin::internal
