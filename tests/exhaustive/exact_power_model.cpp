#include "exact_power_model.h"

namespace {

__extension__ typedef unsigned __int128 Wide;
__extension__ typedef __int128 SignedWide;

constexpr int kBias = 16383;

int BitLength(Wide value) {
  int length = 0;
  for (; value != 0; value >>= 1) ++length;
  return length;
}

}  // namespace

ExtendedBits ExactPowerBits(std::uint32_t bits, int n) {
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0 && fraction == 0) return ExtendedBits{};
  // The base is m * 2^e.
  const std::uint32_t m = biased == 0 ? fraction : (fraction | 0x800000u);
  const int e = biased == 0 ? -149 : biased - 150;
  Wide power = 1;
  for (int i = 0; i < n; ++i) power *= m;
  int scale = n * e;  // the power is power * 2^scale
  const int length = BitLength(power);
  std::uint64_t significand;
  if (length <= 64) {
    significand = static_cast<std::uint64_t>(power << (64 - length));
    scale -= 64 - length;
  } else {
    const int dropped = length - 64;
    const Wide kept = power >> dropped;
    const Wide rest = power - (kept << dropped);
    const Wide half = static_cast<Wide>(1) << (dropped - 1);
    Wide rounded = kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
    scale += dropped;
    if ((rounded >> 64) != 0) {  // carried into a 65th bit: the next power of two
      rounded >>= 1;
      ++scale;
    }
    significand = static_cast<std::uint64_t>(rounded);
  }
  // significand * 2^scale with the top bit set: the biased exponent of a
  // value 1.f * 2^(scale + 63). Every power of a Real is a normal extended
  // value (from 2^-596 to below 2^512).
  const bool negative = (bits >> 31) != 0 && n % 2 != 0;
  return ExtendedBits{static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (scale + 63 + kBias)), significand};
}

namespace {

// The place of a finite value on the line of all values: its magnitude's
// place among the values of its sign (a subnormal counts by its
// significand; from exponent 1 on, each binade holds 2^63 values), negated
// for a negative value. Both zeros are 0.
SignedWide Position(ExtendedBits value) {
  const unsigned exponent = value.signAndExponent & 0x7FFFu;
  const Wide magnitude = exponent == 0 ? static_cast<Wide>(value.significand)
                                       : (static_cast<Wide>(exponent - 1) << 63) + value.significand;
  const auto place = static_cast<SignedWide>(magnitude);
  return (value.signAndExponent & 0x8000u) != 0 ? -place : place;
}

}  // namespace

std::uint64_t UlpDistance(ExtendedBits a, ExtendedBits b) {
  const SignedWide pa = Position(a), pb = Position(b);
  const Wide distance = static_cast<Wide>(pa > pb ? pa - pb : pb - pa);
  return (distance >> 64) != 0 ? ~std::uint64_t{0} : static_cast<std::uint64_t>(distance);
}
