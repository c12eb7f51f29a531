// The reserved-word lookup over a generated table of reserved_words.inc.
#include "render/reserved_words.hpp"

#include <algorithm>
#include <span>
#include <string_view>

namespace orbelin::internal {
namespace {

char16_t AsciiUpper(char16_t c) noexcept { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; }

// Orders the word, upper-cased on the fly, against a table entry by code unit,
// the order the generator sorts the tables in.
int CompareUpper(std::u16string_view word, std::string_view entry) noexcept {
  const std::size_t n = std::min(word.size(), entry.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t w = AsciiUpper(word[i]);
    const auto e = static_cast<unsigned char>(entry[i]);
    if (w != e) return w < e ? -1 : 1;
  }
  return word.size() < entry.size() ? -1 : (word.size() > entry.size() ? 1 : 0);
}

}  // namespace

bool IsReservedWord(std::span<const std::string_view> words, std::u16string_view word) noexcept {
  const auto it = std::lower_bound(
      words.begin(), words.end(), word,
      [](std::string_view entry, std::u16string_view w) { return CompareUpper(w, entry) > 0; });
  return it != words.end() && CompareUpper(word, *it) == 0;
}

bool IsReservedWord(const ReservedWords& list, std::u16string_view word) noexcept {
  if (word.empty()) return false;
  for (std::size_t at = ReservedWordSlot(word.data(), word.size()); list.slots[at] != 0;
       at = (at + 1) & (kReservedWordSlots - 1)) {
    if (CompareUpper(word, list.words[list.slots[at] - 1]) == 0) return true;
  }
  return false;
}

}  // namespace orbelin::internal
