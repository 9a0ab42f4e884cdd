#pragma once
// The powers 2, 3 and 4 of a normal Real in the software arithmetic,
// formed from its 24-bit significand: the square exact in one 64-bit
// product (48 bits, no rounding, no flag), the cube and the fourth power
// each one product of the fast paths' window. The same bits and flags as
// the products of the loaded Real that exact_powers.cpp writes (square =
// base * base, then square * square and square * base), without the load,
// the square's rounding and the window's tests:
// tests/console/number/software_powers_of_real_test.cpp holds it to them.
#include <cstdint>

#include "console/number/software_extended.h"

struct SoftwarePowers {
  SoftwareExtended fourth, third, second;
};

// bits: a normal float's, its exponent field from 1 to 254.
inline SoftwarePowers PowersOfNormalReal(std::uint32_t bits) {
  using namespace software_extended_internal;
  const unsigned biased = (bits >> 23) & 0xFF;
  const std::uint64_t m = (bits & 0x7FFFFFu) | 0x800000u;  // the base is m * 2^(biased - 150)
  const Parts base = {m << 40, biased + kBias - 127, bits >> 31};
  // m^2 lies from 2^46 to below 2^48: top is 1 when it has 48 bits. Its
  // leading bit is then 2^(2 biased - 254 + top) of the square.
  const std::uint64_t mm = m * m;
  const unsigned top = static_cast<unsigned>(mm >> 47);
  const Parts square = {mm << (17 - top), kBias + 2 * biased - 254 + top, 0};
  // A Real's powers lie within 2^±510: well inside the window.
  const Parts fourth = ProductInWindow(square, square);
  const Parts third = ProductInWindow(square, base);
  return {SoftwareExtended::FromParts(fourth), SoftwareExtended::FromParts(third), SoftwareExtended::FromParts(square)};
}
