#pragma once
// The bits of an Extended value, as the 80-bit format lays them out: the
// sign with the biased exponent, and the significand with its integer bit.
#include <cstdint>

struct ExtendedBits {
  std::uint16_t signAndExponent = 0;
  std::uint64_t significand = 0;
  bool operator==(const ExtendedBits&) const = default;
};
