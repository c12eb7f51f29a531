// Division, digits and rounding of 96-bit decimal magnitudes.
#include "base/value_decimal.hpp"

#include <limits>

namespace orbelin::internal {
namespace {

constexpr std::uint32_t kPowersOfTen[] = {1,      10,      100,      1000,      10000,
                                          100000, 1000000, 10000000, 100000000, 1000000000};
constexpr int kMaxPowerStep = 9;  // 10^9 is the largest power of ten in 32 bits

}  // namespace

Uint96 MagnitudeOf(const Decimal& d) noexcept {
  Uint96 n;
  n.words[0] = static_cast<std::uint32_t>(d.lo);
  n.words[1] = static_cast<std::uint32_t>(d.lo >> 32);
  n.words[2] = d.hi;
  return n;
}

std::uint32_t DivideInPlace(Uint96& n, std::uint32_t divisor) noexcept {
  std::uint64_t remainder = 0;
  for (int i = 2; i >= 0; --i) {
    const std::uint64_t part = (remainder << 32) | n.words[i];
    n.words[i] = static_cast<std::uint32_t>(part / divisor);
    remainder = part % divisor;
  }
  return static_cast<std::uint32_t>(remainder);
}

std::size_t DecimalDigits(Uint96 n, char16_t (&digits)[kMaxDecimalDigits]) noexcept {
  // Filled from the end in groups of nine digits, then moved to the front.
  std::size_t start = kMaxDecimalDigits;
  do {
    std::uint32_t group = DivideInPlace(n, kPowersOfTen[kMaxPowerStep]);
    for (int k = 0; k < kMaxPowerStep && (group != 0 || !n.is_zero()); ++k, group /= 10) {
      digits[--start] = static_cast<char16_t>(u'0' + group % 10);
    }
  } while (!n.is_zero());
  if (start == kMaxDecimalDigits) digits[--start] = u'0';
  const std::size_t count = kMaxDecimalDigits - start;
  for (std::size_t i = 0; i < count; ++i) digits[i] = digits[start + i];
  return count;
}

std::optional<std::int32_t> RoundToInt32(const Decimal& d) noexcept {
  Uint96 whole = MagnitudeOf(d);
  // The digits below the first dropped one only tell whether a half is
  // exactly a half.
  bool below_half_digit = false;
  int first_dropped = 0;
  for (int left = d.scale; left > 0;) {
    if (left == 1) {
      first_dropped = static_cast<int>(DivideInPlace(whole, 10));
      break;
    }
    const int step = left - 1 < kMaxPowerStep ? left - 1 : kMaxPowerStep;
    below_half_digit |= DivideInPlace(whole, kPowersOfTen[step]) != 0;
    left -= step;
  }
  if (whole.words[1] != 0 || whole.words[2] != 0) return std::nullopt;
  std::uint64_t magnitude = whole.words[0];
  if (first_dropped > 5 || (first_dropped == 5 && (below_half_digit || magnitude % 2 == 1))) {
    ++magnitude;
  }
  constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int32_t>::max();
  if (magnitude > kMaxPositive + (d.negative ? 1 : 0)) return std::nullopt;
  const auto value = static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(d.negative ? -value : value);
}

}  // namespace orbelin::internal
