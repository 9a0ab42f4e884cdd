// The exact powers: the square, cube and fourth power of a Real, each the
// exact power rounded once to nearest even at 64 bits, for bases of every
// exponent, subnormals and signs; 0 for a base of 0.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "console/number/exact_powers.h"

namespace {

__extension__ typedef unsigned __int128 Wide;

// m^n rounded to 64 significant bits, nearest even, and the power of two it
// is scaled by: the exact power of a Real formed in integers.
ExtendedBits RoundedPower(Real base, int n) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(base);
  const bool negative = (bits >> 31) != 0 && n % 2 == 1;
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  std::uint32_t m = bits & 0x7FFFFF;
  int e = biased == 0 ? -149 : biased - 150;  // base = m * 2^e
  if (biased != 0) m |= 0x800000;
  Wide power = 1;
  for (int i = 0; i < n; ++i) power *= m;
  int scale = n * e;
  int length = 0;
  for (Wide p = power; p != 0; p >>= 1) ++length;
  if (length > 64) {
    const int drop = length - 64;
    const Wide kept = power >> drop;
    const Wide rest = power & ((static_cast<Wide>(1) << drop) - 1);
    const Wide half = static_cast<Wide>(1) << (drop - 1);
    power = kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
    scale += drop;
    if ((power >> 64) != 0) {
      power >>= 1;
      ++scale;
    }
  }
  while ((power >> 63) == 0) {
    power <<= 1;
    --scale;
  }
  ExtendedBits rounded;
  rounded.significand = static_cast<std::uint64_t>(power);
  rounded.signAndExponent = static_cast<std::uint16_t>((scale + 63 + 16383) | (negative ? 0x8000 : 0));
  return rounded;
}

TEST(ExactPowers, EachPowerIsTheExactOneRoundedOnce) {
  std::mt19937 random(2026);
  std::vector<Real> bases = {1.0f, -1.0f, 3.0f, 1.1f, 3.4028235e38f, -3.4028235e38f, 1e-45f, -1e-45f,
                             1.1754942e-38f, 1.17549435e-38f, 16777215.0f, 0.1f};
  for (int i = 0; i < 200000; ++i) {
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    if (((bits >> 23) & 0xFF) == 0xFF || (bits & 0x7FFFFFFF) == 0) continue;
    bases.push_back(std::bit_cast<Real>(bits));
  }
  RealPowers side[1];
  for (const Real base : bases) {
    ExactPowersOfReals(&base, 1, side);
    const Extended got[3] = {side[0].second, side[0].third, side[0].fourth};
    for (int n = 2; n <= 4; ++n) {
      const ExtendedBits expected = RoundedPower(base, n);
      ASSERT_EQ(BitsOfExtended(ExactPower(Load(base), n)), expected) << base << "^" << n;
      ASSERT_EQ(BitsOfExtended(got[n - 2]), expected) << base << "^" << n << " side by side";
    }
  }
}

TEST(ExactPowers, ZeroForABaseOfZeroWhateverItsSign) {
  for (const Real zero : {0.0f, -0.0f}) {
    RealPowers powers[1];
    ExactPowersOfReals(&zero, 1, powers);
    for (const Extended power : {ExactPower(Load(zero), 3), powers[0].third, powers[0].fourth, powers[0].second})
      EXPECT_EQ(BitsOfExtended(power), ExtendedBits{}) << zero;
  }
}

}  // namespace
