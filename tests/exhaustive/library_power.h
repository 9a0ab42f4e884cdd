#pragma once
// The library's x^n, the model the unit's powers are held to: 2 raised to
// n log2|x| by exp2l and log2l, negated for a negative base and odd n, 0
// for a zero base; and the comparison of two extended values bit for bit.
//
// LibraryPower is the x87 arithmetic's alone: there long double is the
// unit's own format and the library forms the powers by the unit's
// instructions. The software arithmetic's Extended is not long double, and
// its powers are the exact ones (tests/console/number/exact_powers_test.cpp).
#include "console/number/real_arithmetic.h"

#if !defined(TARVOLIN_SOFTWARE_ARITHMETIC)
#include <cmath>

inline Extended LibraryPower(Extended base, int exponent) {
  if (base == 0.0L) return 0.0L;
  const Extended magnitude = exp2l(static_cast<Extended>(exponent) * log2l(std::fabs(base)));
  return (base < 0.0L && exponent % 2 != 0) ? -magnitude : magnitude;
}
#endif

// The 80 bits of the value, not the padding around them.
inline bool SameBits(Extended x, Extended y) { return BitsOfExtended(x) == BitsOfExtended(y); }
