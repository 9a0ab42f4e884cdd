// Several bases' powers formed together against Power, one base at a time:
// the same bits for every base, in every position of a group.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "console/number/real_arithmetic.h"

namespace {

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

// Compares one group of bases; false at the first difference.
::testing::AssertionResult MatchesPower(const Extended* bases, int count, int highest = 4) {
  Extended powers[32][3];  // room for every group below
  PowersOfEach(bases, count, powers, highest);
  for (int i = 0; i < count; ++i) {
    for (int exponent = highest; exponent >= 2; --exponent) {
      const Extended alone = Power(bases[i], exponent);
      if (!SameBits(powers[i][4 - exponent], alone))
        return ::testing::AssertionFailure() << "base " << static_cast<double>(bases[i]) << " ^" << exponent << ": "
                                             << static_cast<double>(powers[i][4 - exponent]) << " against "
                                             << static_cast<double>(alone) << " (base " << i << " of " << count << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PowersOfEach, ChosenBasesAsPowerFormsThem) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended bases[] = {0.0L, -0.0L, 1.0L, -1.0L, 1.2L, 0.75L, -0.8L, 2.0L, -3.0L, 1e-6L, 3.08773L,
                            -24.4L, 1e38L, 3.4e38L, 1e-45L, -1e-45L, 1e300L, 1e-300L, 1.0000001L, inf, -inf};
  constexpr int kCount = static_cast<int>(std::size(bases));
  EXPECT_TRUE(MatchesPower(bases, kCount));
  EXPECT_TRUE(MatchesPower(bases, kCount, 3));
  EXPECT_TRUE(MatchesPower(bases, kCount, 2));
  // Every group size, every position in the group.
  for (int size = 1; size <= 9; ++size)
    for (int first = 0; first + size <= kCount; ++first) EXPECT_TRUE(MatchesPower(bases + first, size));
  ClearArithmeticFaults();
}

TEST(PowersOfEach, RealsOfEveryMagnitudeAsPowerFormsThem) {
  // Every 65537th pattern of a Real, finite ones, in groups of 4 and 11.
  Extended group[11];
  int filled = 0;
  for (std::uint64_t pattern = 0; pattern < (std::uint64_t{1} << 32); pattern += 65537) {
    const Real value = std::bit_cast<Real>(static_cast<std::uint32_t>(pattern));
    if (!std::isfinite(value)) continue;
    group[filled++] = Load(value);
    if (filled == 11) {
      ASSERT_TRUE(MatchesPower(group, 4));
      ASSERT_TRUE(MatchesPower(group, 11));
      ASSERT_TRUE(MatchesPower(group, 7, 2));
      filled = 0;
    }
  }
  ClearArithmeticFaults();
}

}  // namespace
