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

// sea and seb hold 16 bits, the sign on top.
inline bool InWindow(unsigned sea, std::uint64_t ma, unsigned seb, std::uint64_t mb) {
  // An exponent's offset from the window's start, the sign bit left in
  // place: in the window it is below kWindowSize, or that plus 0x8000 for
  // a negative value; outside it, it has a bit of kOutside set (a bit
  // above 15 when below the window and positive, bit 14 when below and
  // negative, bit 13 or 14 when above). Both offsets pass exactly when
  // their OR does.
  constexpr unsigned kOutside = ~(0x8000u | (kWindowSize - 1));
  return (((sea - kWindowLow) | (seb - kWindowLow)) & kOutside) == 0 && static_cast<std::int64_t>(ma & mb) < 0;
}

// sign * hi:lo * 2^(e - bias - 127), hi's top bit set, rounded to nearest
// even at 64 bits, inexact raised when lo is not 0; e is the biased
// exponent before a carry of the rounding, within the normal range with
// room for that carry.
inline Encoding RoundInWindow(unsigned sign, int e, std::uint64_t hi, std::uint64_t lo) {
  std::uint64_t ignored;
  // lo + 2^63 - 1 carries past a half, and at a half when hi is odd.
  const unsigned up = __builtin_add_overflow(lo, 0x7FFFFFFFFFFFFFFFu + (hi & 1), &ignored);
  const std::uint64_t significand = hi + up;
  if (lo != 0) Raise(kSoftwareInexact);
  // A carry out of hi, from all ones only: 2^64, which is 2^63 one
  // exponent up.
  if (significand == 0) [[unlikely]] {
    return {static_cast<std::uint16_t>((sign | static_cast<unsigned>(e)) + 1), kIntegerBit};
  }
  return {static_cast<std::uint16_t>(sign | static_cast<unsigned>(e)), significand};
}

}  // namespace software_extended_internal
