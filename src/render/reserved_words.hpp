// Reserved words of the database engines: whether a name has to be quoted
// because the engine would read it as a keyword. Each engine's list is a
// field of its profile (engine_profile.hpp), generated into
// reserved_words.inc.
#ifndef ORBELIN_RENDER_RESERVED_WORDS_HPP_
#define ORBELIN_RENDER_RESERVED_WORDS_HPP_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace orbelin::internal {

// An engine's list (upper-case ASCII words sorted by code unit) and where
// the words of each first letter start, so that a lookup searches only
// those: by_letter[k] is the first word starting with 'A' + k or later,
// by_letter[26] the first after 'Z'.
struct ReservedWords {
  std::span<const std::string_view> words;
  std::array<std::uint16_t, 27> by_letter;
};

constexpr ReservedWords MakeReservedWords(std::span<const std::string_view> words) {
  ReservedWords r{words, {}};
  std::size_t at = 0;
  for (std::size_t k = 0; k <= 26; ++k) {
    const char first = static_cast<char>('A' + k);
    while (at < words.size() && words[at][0] < first) ++at;
    r.by_letter[k] = static_cast<std::uint16_t>(at);
  }
  return r;
}

// True when word, compared in ASCII letters of any case, is one of words
// (upper-case ASCII, sorted by code unit):
//   IsReservedWord(ProfileOf(Engine::kPostgreSql).reserved_words, u"user")   true
//   IsReservedWord(ProfileOf(Engine::kMySql).reserved_words, u"user")        false
// A word holding anything outside ASCII is on no list. Allocates nothing.
bool IsReservedWord(std::span<const std::string_view> words, std::u16string_view word) noexcept;
// The same, searching only the words of word's first letter.
bool IsReservedWord(const ReservedWords& list, std::u16string_view word) noexcept;

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_RESERVED_WORDS_HPP_
