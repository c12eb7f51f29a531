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
#include <type_traits>

namespace orbelin::internal {

// Slots of a list's hash index: a power of two, four times the longest list
// or more, so that a probe ends after a slot or two.
constexpr std::size_t kReservedWordSlots = 1024;

// The slot a word's hash starts at, from its length and three of its units
// with the ASCII case bit set, the same for the index and the lookup: a
// lookup reads no more of a word than that until a slot holds a word of the
// same hash.
template <typename Unit>
constexpr std::size_t ReservedWordSlot(const Unit* word, std::size_t size) noexcept {
  const auto unit = [&](std::size_t at) -> std::uint32_t {
    return static_cast<std::make_unsigned_t<Unit>>(word[at]) | 0x20u;
  };
  const std::uint32_t key = static_cast<std::uint32_t>(size) ^ (unit(0) << 8) ^
                            (unit(size / 2) << 16) ^ (unit(size - 1) << 24);
  return (key * 2654435761u) >> 22;  // the top 10 bits: kReservedWordSlots
}

// An engine's list (upper-case ASCII words sorted by code unit) and its hash
// index: slots[i] is 1 + the position of a word in words, 0 for a free slot,
// each word in the first free slot from its hash on.
struct ReservedWords {
  std::span<const std::string_view> words;
  std::array<std::uint16_t, kReservedWordSlots> slots;
};

constexpr ReservedWords MakeReservedWords(std::span<const std::string_view> words) {
  ReservedWords r{words, {}};
  if (words.size() * 4 > kReservedWordSlots) throw "too many reserved words for the index";
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::size_t at = ReservedWordSlot(words[i].data(), words[i].size());
    while (r.slots[at] != 0) at = (at + 1) & (kReservedWordSlots - 1);
    r.slots[at] = static_cast<std::uint16_t>(i + 1);
  }
  return r;
}

// True when word, compared in ASCII letters of any case, is one of words
// (upper-case ASCII, sorted by code unit):
//   IsReservedWord(*ProfileOf(Engine::kPostgreSql).reserved_words, u"user")  true
//   IsReservedWord(*ProfileOf(Engine::kMySql).reserved_words, u"user")       false
// A word holding anything outside ASCII is on no list. Allocates nothing.
bool IsReservedWord(std::span<const std::string_view> words, std::u16string_view word) noexcept;
// The same through the list's hash index.
bool IsReservedWord(const ReservedWords& list, std::u16string_view word) noexcept;

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_RESERVED_WORDS_HPP_
