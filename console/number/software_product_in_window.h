#pragma once
// The product of two operands in the fast paths' window
// (software_window.h): one 64-by-64 product rounded once, what
// SoftwareExtended's general product gives, bits and flags
// (tests/console/number/software_fast_paths_test.cpp).
#include <cstdint>

#include "console/number/software_window.h"

namespace software_extended_internal {

inline Parts ProductInWindow(const Parts& a, const Parts& b) {
  const Wide product = static_cast<Wide>(a.significand) * b.significand;
  // Two significands with their top bits set: the product's top bit is
  // bit 127 or bit 126, then brought up one place: the product added to
  // itself under a mask, no branch on a bit that is either as often.
  const std::uint64_t high = static_cast<std::uint64_t>(product >> 64), low = static_cast<std::uint64_t>(product);
  const unsigned top = static_cast<unsigned>(high >> 63);
  const std::uint64_t twice = static_cast<std::uint64_t>(top) - 1;  // all ones when it doubles
  std::uint64_t lo;
  const unsigned carry = __builtin_add_overflow(low, low & twice, &lo);
  const std::uint64_t hi = high + (high & twice) + carry;
  return RoundInWindow(a.sign ^ b.sign, a.exponent + b.exponent - kBias + top, hi, lo);
}

}  // namespace software_extended_internal
