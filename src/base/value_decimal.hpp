// Arithmetic on the 96-bit magnitude of a Decimal, in three 32-bit words with
// 64-bit intermediates, so that it is plain standard C++ on every target.
#ifndef ORBELIN_BASE_VALUE_DECIMAL_HPP_
#define ORBELIN_BASE_VALUE_DECIMAL_HPP_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "orbelin/value.hpp"

namespace orbelin::internal {

// The largest 96-bit magnitude has 29 decimal digits.
inline constexpr std::size_t kMaxDecimalDigits = 29;

// A 96-bit unsigned number, least significant word first.
struct Uint96 {
  std::uint32_t words[3] = {0, 0, 0};

  bool is_zero() const noexcept { return (words[0] | words[1] | words[2]) == 0; }
};

Uint96 MagnitudeOf(const Decimal& d) noexcept;

// Divides n by divisor (not 0) in place and returns the remainder.
std::uint32_t DivideInPlace(Uint96& n, std::uint32_t divisor) noexcept;

// Writes the decimal digits of n, most significant first, without leading
// zeros ("0" for zero), and returns how many it wrote.
std::size_t DecimalDigits(Uint96 n, char16_t (&digits)[kMaxDecimalDigits]) noexcept;

// d rounded to a whole number, halves to even, when that fits in 32 bits.
std::optional<std::int32_t> RoundToInt32(const Decimal& d) noexcept;

}  // namespace orbelin::internal

#endif  // ORBELIN_BASE_VALUE_DECIMAL_HPP_
