#pragma once
// The product of an operand in the fast paths' window (software_window.h)
// by a power of two the compiler knows, as in x * 4 and x * 2: the
// operand's significand as it is, the exponents added, exact and without a
// flag. What the window's product gives for the same operands, bits and
// flags (tests/console/number/software_fast_paths_test.cpp); where the
// compiler cannot tell the factor, the window's product runs instead.
#include <cstdint>

#include "console/number/software_window.h"

namespace software_extended_internal {

// True only where b's value is known when compiling and is a power of two
// (its significand the integer bit alone).
inline bool KnownPowerOfTwo(const Parts& b) {
  return __builtin_constant_p(b.significand) && b.significand == kIntegerBit;
}

inline Parts ScaledInWindow(const Parts& a, const Parts& powerOfTwo) {
  return {a.significand, a.exponent + powerOfTwo.exponent - kBias, a.sign ^ powerOfTwo.sign};
}

}  // namespace software_extended_internal
