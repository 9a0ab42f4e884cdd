#pragma once
// The window of SoftwareExtended's fast paths: two operands whose biased
// exponents both lie from 0x2FFF to 0x4FFE (magnitudes from 2^-4096 to
// 2^4096, far beyond any Real's) and whose integer bits are set. Within it
// a product or a quotient is normal, its exponent from 0x1FFF to 0x5FFE,
// and so is a sum, from 0x2FC0 to 0x5000: no zeros, infinities, NaNs,
// denormals, refused encodings or results out of range to test for. Each
// fast path gives what the general path (software_extended.cpp) gives for
// the same operands, bits and flags; tests/console/number/
// software_fast_paths_test.cpp holds them to it, and the x87 tests hold
// both to the unit.
#include <cstdint>

#include "console/number/software_extended_internal.h"

namespace software_extended_internal {

inline constexpr unsigned kWindowLow = 0x2FFF;
inline constexpr unsigned kWindowSize = 0x2000;  // a power of two: see InWindow

// An exponent's offset from the window's start is below kWindowSize
// exactly when it lies in the window (an exponent below it wraps round to
// a large offset); both are, exactly when their OR is. A refused encoding's
// mark puts it outside, and every other exponent in the window has its
// integer bit (software_extended_internal.h).
inline bool InWindow(const Parts& a, const Parts& b) {
  return ((a.exponent - kWindowLow) | (b.exponent - kWindowLow)) < kWindowSize;
}

// sign * hi:lo * 2^(e - bias - 127), hi's top bit set, rounded to nearest
// even at 64 bits, inexact raised when lo is not 0; e is the biased
// exponent before a carry of the rounding, within the normal range with
// room for that carry.
inline Parts RoundInWindow(unsigned sign, unsigned e, std::uint64_t hi, std::uint64_t lo) {
  std::uint64_t ignored;
  // lo + 2^63 - 1 carries past a half, and at a half when hi is odd.
  const unsigned up = __builtin_add_overflow(lo, 0x7FFFFFFFFFFFFFFFu + (hi & 1), &ignored);
  const std::uint64_t significand = hi + up;
  RaiseInexactFor(lo);
  // A carry out of hi, from all ones only: 2^64, which is 2^63 one
  // exponent up.
  if (significand == 0) [[unlikely]] return {kIntegerBit, e + 1, sign};
  return {significand, e, sign};
}

}  // namespace software_extended_internal
