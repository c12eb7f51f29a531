// What each unit of a name does to the way an engine's name is written:
// nothing (ASCII letters, digits, "_"), makes the name quoted (blanks and
// the other printable marks), or sends it to be judged part by part
// (controls, quotes, ".", parentheses, "*", "!" and anything beyond ASCII).
// engine_names.cpp writes most names from this alone; every profile's own
// quotes are units to judge (engine_profiles.cpp checks it when compiled),
// so a name written that way never holds one.
#ifndef ORBELIN_RENDER_NAME_UNITS_HPP_
#define ORBELIN_RENDER_NAME_UNITS_HPP_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orbelin::internal {

constexpr std::uint8_t kNameUnitQuoted = 1, kNameUnitJudged = 2;

inline constexpr std::array<std::uint8_t, 128> kNameUnitShapes = [] {
  std::array<std::uint8_t, 128> t{};
  for (std::size_t c = 0; c < t.size(); ++c) {
    const bool word =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    t[c] = word ? 0 : kNameUnitQuoted;
  }
  for (std::size_t c = 0; c < 0x20; ++c) t[c] = kNameUnitJudged;
  for (const char c : std::string_view(".()[]\"`!*\x7F")) {
    t[static_cast<unsigned char>(c)] = kNameUnitJudged;
  }
  return t;
}();

constexpr std::uint8_t NameUnitShape(char16_t c) noexcept {
  return c < 0x80 ? kNameUnitShapes[c] : kNameUnitJudged;
}

}  // namespace orbelin::internal

#endif  // ORBELIN_RENDER_NAME_UNITS_HPP_
