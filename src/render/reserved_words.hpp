// Reserved words of the database engines: whether a name has to be quoted
// because the engine would read it as a keyword. Each engine's list is a
// field of its profile (engine_profile.hpp), generated into
// reserved_words.inc.
#ifndef ORBELIN_RENDER_RESERVED_WORDS_HPP_
#define ORBELIN_RENDER_RESERVED_WORDS_HPP_

#include <span>
#include <string_view>

namespace orbelin::internal {

// True when word, compared in ASCII letters of any case, is one of words
// (upper-case ASCII, sorted by code unit):
//   IsReservedWord(ProfileOf(Engine::kPostgreSql).reserved_words, u"user")   true
//   IsReservedWord(ProfileOf(Engine::kMySql).reserved_words, u"user")        false
// A word holding anything outside ASCII is on no list. Allocates nothing.
bool IsReservedWord(std::span<const std::string_view> words, std::u16string_view word) noexcept;

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_RESERVED_WORDS_HPP_
