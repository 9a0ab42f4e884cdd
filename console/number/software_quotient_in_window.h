#pragma once
// The quotient of two operands in the fast paths' window
// (software_window.h): one division of 128 by 64 bits, rounded once, what
// SoftwareExtended's general quotient gives, bits and flags
// (tests/console/number/software_fast_paths_test.cpp).
#include <cstdint>

#include "console/number/software_window.h"
#include "console/number/wide_division.h"

namespace software_extended_internal {

inline Parts QuotientInWindow(const Parts& a, const Parts& b) {
  const std::uint64_t ma = a.significand, mb = b.significand;
  // ma / mb lies in (1/2, 2): at or above 1 its leading 1 comes first, and
  // what is left, below mb, is divided on, so that the quotient of the
  // division below fits 64 bits.
  const unsigned lead = ma >= mb;
  const WordQuotient q = DivideShiftedWord(ma - (lead != 0 ? mb : 0), mb);
  // One more quotient bit: whether twice the remainder reaches mb. It
  // never equals mb (that would make mb a multiple of 2^65), so what is
  // left after that bit is nonzero exactly when the remainder is.
  const std::uint64_t next = q.remainder >= mb - q.remainder, sticky = q.remainder != 0;
  std::uint64_t hi, lo;
  if (lead != 0) {
    hi = kIntegerBit | (q.quotient >> 1);
    lo = (q.quotient << 63) | (next << 62) | sticky;
  } else {
    hi = q.quotient;  // above 2^63, since ma >= 2^63 > mb / 2
    lo = (next << 63) | sticky;
  }
  return RoundInWindow(a.sign ^ b.sign, a.exponent - b.exponent + kBias - 1 + lead, hi, lo);
}

}  // namespace software_extended_internal
