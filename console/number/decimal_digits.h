#pragma once
// The decimal digits of a stored Real, the one source of every printed
// number. A Real is taken apart by its bits, so no fault flag can rise.
#include <cstdint>

#include "console/number/real_arithmetic.h"

// |v| = 0.d1..dN * 10^exponent. The digits are ASCII, without trailing
// zeros, the first not '0' except for zero itself ("0", exponent 0).
// digits[count] is a NUL whenever count < 17.
struct DecimalDigitsRecord {
  bool negative = false;
  int count = 1;
  char digits[17] = {'0'};
  int exponent = 0;
};

// The exact decimal expansion of the stored value, rounded half up at the
// 16th significant digit. A negative zero counts as not negative.
DecimalDigitsRecord DecimalDigits(Real value);

// Keeps `keep` digits; only the first dropped digit decides, so a tie goes
// away from zero. The sign never changes. keep < 0 or keep >= count: no change.
void RoundDigits(DecimalDigitsRecord& record, int keep);

// The eight ASCII digits of a number below 10^8, leading zeros included,
// the first in the lowest byte: split into halves of four digits, each half
// into pairs, each pair into digits, all lanes of one 64-bit word at once
// (each lane's product stays inside its lane).
inline std::uint64_t EightDigits(std::uint32_t value) {
  const std::uint64_t halves = (value / 10000) | (static_cast<std::uint64_t>(value % 10000) << 32);
  const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007Fu;  // /100 below 10^4
  const std::uint64_t pairs = hundreds | ((halves - hundreds * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000Fu;  // /10 below 100
  return (tens | ((pairs - tens * 10) << 8)) | 0x3030303030303030u;
}
