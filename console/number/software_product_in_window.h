#pragma once
// The product of two operands in the fast paths' window
// (software_window.h): one 64-by-64 product rounded once, what
// SoftwareExtended's general product gives, bits and flags
// (tests/console/number/software_fast_paths_test.cpp).
#include <cstdint>

#include "console/number/software_window.h"

namespace software_extended_internal {

inline Encoding ProductInWindow(unsigned sea, std::uint64_t ma, unsigned seb, std::uint64_t mb) {
  const Wide product = static_cast<Wide>(ma) * mb;
  std::uint64_t hi = static_cast<std::uint64_t>(product >> 64), lo = static_cast<std::uint64_t>(product);
  // Two significands with their top bits set: the product's top bit is
  // bit 127 or bit 126, then brought up one place.
  const unsigned top = static_cast<unsigned>(hi >> 63), shift = 1 - top;
  hi = (hi << shift) | ((lo >> 1) >> (63 - shift));
  lo <<= shift;
  const int e = static_cast<int>(sea & 0x7FFFu) + static_cast<int>(seb & 0x7FFFu) - kBias + static_cast<int>(top);
  return RoundInWindow((sea ^ seb) & 0x8000u, e, hi, lo);
}

}  // namespace software_extended_internal
