#pragma once
// The library's x^n, the model the unit's powers are held to: 2 raised to
// n log2|x| by exp2l and log2l, negated for a negative base and odd n, 0
// for a zero base; and the comparison of two extended values bit for bit.
#include <cmath>
#include <cstring>

#include "console/number/real_arithmetic.h"

inline Extended LibraryPower(Extended base, int exponent) {
  if (base == 0.0L) return 0.0L;
  const Extended magnitude = exp2l(static_cast<Extended>(exponent) * log2l(std::fabs(base)));
  return (base < 0.0L && exponent % 2 != 0) ? -magnitude : magnitude;
}

// The 80 bits of the value, not the padding around them.
inline bool SameBits(Extended x, Extended y) { return std::memcmp(&x, &y, 10) == 0; }
