#pragma once
// The sum of two operands in the fast paths' window (software_window.h),
// in two 64-bit words: what SoftwareExtended's general sum gives, bits and
// flags (tests/console/number/software_fast_paths_test.cpp). Leaves to the
// general sum differences one place apart that cancel the whole upper
// word.
#include <cstdint>
#include <utility>

#include "console/number/software_window.h"

namespace software_extended_internal {

// a and b carry the signs the sum adds with (a subtraction's second sign
// already turned); false where the general sum must do it.
inline bool SumInWindow(Parts a, Parts b, Parts& sum) {
  // The larger exponent first. Its sign is the result's but where the
  // exponents are equal and the difference is negative (below).
  if (b.exponent > a.exponent) std::swap(a, b);
  const std::uint64_t ma = a.significand, mb = b.significand;
  const unsigned distance = a.exponent - b.exponent;
  // mb * 2^-distance as a whole word and the word below it: exact up to a
  // distance of 63; further down, what falls below the word kept as a
  // sticky 1 in its last bit, 62 places under the rounding bit, which
  // decides nothing but that the value is not a tie (or exact).
  std::uint64_t whole, below;
  if (distance < 64) {
    whole = mb >> distance;
    below = (mb << (63 - distance)) << 1;
  } else {
    whole = 0;
    below = distance < 128 ? (mb >> (distance - 64)) | (((mb << (127 - distance)) << 1) != 0 ? 1 : 0) : 1;
  }
  std::uint64_t hi, lo;
  unsigned e, sign = a.sign;
  if (a.sign == b.sign) {
    std::uint64_t total;
    const unsigned carry = __builtin_add_overflow(ma, whole, &total);
    if (carry != 0) {
      // One place right, exactly: a carry needs a distance below 64, where
      // below's last bit is 0 (shifted up at least one place).
      hi = (total >> 1) | kIntegerBit;
      lo = (total << 63) | (below >> 1);
    } else {
      hi = total;
      lo = below;
    }
    e = a.exponent + carry;
  } else if (distance == 0) {
    // Exact: the two significands' difference, the larger one's sign.
    lo = 0;
    if (ma >= mb) {
      hi = ma - mb;
    } else {
      hi = mb - ma;
      sign = b.sign;
    }
    // An exact cancellation is +0, as in round to nearest.
    if (hi == 0) {
      sum = {0, 0, 0};
      return true;
    }
    const int shift = std::countl_zero(hi);
    hi <<= shift;
    e = a.exponent - static_cast<unsigned>(shift);
  } else {
    lo = 0 - below;
    hi = ma - whole - (below != 0 ? 1 : 0);
    // Only at a distance of 1 can the upper word cancel; the difference
    // is then lo, which the general sum normalizes.
    if (hi == 0) return false;
    // Only a distance of 1 shifts by more than one place, and then lo
    // holds at most its top bit; otherwise one place at most.
    const int shift = std::countl_zero(hi);
    hi = (hi << shift) | ((lo >> 1) >> (63 - shift));
    lo <<= shift;
    e = a.exponent - static_cast<unsigned>(shift);
  }
  sum = RoundInWindow(sign, e, hi, lo);
  return true;
}

}  // namespace software_extended_internal
