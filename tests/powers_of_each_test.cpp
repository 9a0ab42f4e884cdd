// Several bases' powers formed together against the library's
// 2^(n log2|x|), one base at a time: the same bits for every base, in every
// position of a group.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "console/number/real_arithmetic.h"

namespace {

bool SameBits(Extended a, Extended b) { return std::memcmp(&a, &b, 10) == 0; }

Extended LibraryPower(Extended base, int exponent) {
  if (base == 0.0L) return 0.0L;
  const Extended magnitude = exp2l(static_cast<Extended>(exponent) * log2l(std::fabs(base)));
  return (base < 0.0L && exponent % 2 != 0) ? -magnitude : magnitude;
}

// Compares one group of bases; false at the first difference.
::testing::AssertionResult MatchesLibrary(const Extended* bases, int count, int highest = 4) {
  Extended powers[32][3];  // room for every group below
  PowersOfEach(bases, count, powers, highest);
  for (int i = 0; i < count; ++i) {
    for (int exponent = highest; exponent >= 2; --exponent) {
      const Extended alone = LibraryPower(bases[i], exponent);
      if (!SameBits(powers[i][4 - exponent], alone))
        return ::testing::AssertionFailure() << "base " << static_cast<double>(bases[i]) << " ^" << exponent << ": "
                                             << static_cast<double>(powers[i][4 - exponent]) << " against "
                                             << static_cast<double>(alone) << " (base " << i << " of " << count << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(PowersOfEach, ChosenBasesAsTheLibraryFormsThem) {
  const Extended inf = std::numeric_limits<Extended>::infinity();
  const Extended bases[] = {0.0L, -0.0L, 1.0L, -1.0L, 1.2L, 0.75L, -0.8L, 2.0L, -3.0L, 1e-6L, 3.08773L,
                            -24.4L, 1e38L, 3.4e38L, 1e-45L, -1e-45L, 1e300L, 1e-300L, 1.0000001L, inf, -inf};
  constexpr int kCount = static_cast<int>(std::size(bases));
  EXPECT_TRUE(MatchesLibrary(bases, kCount));
  EXPECT_TRUE(MatchesLibrary(bases, kCount, 3));
  EXPECT_TRUE(MatchesLibrary(bases, kCount, 2));
  // Every group size, every position in the group.
  for (int size = 1; size <= 9; ++size)
    for (int first = 0; first + size <= kCount; ++first) EXPECT_TRUE(MatchesLibrary(bases + first, size));
  ClearArithmeticFaults();
}

TEST(PowersOfEach, RealsOfEveryMagnitudeAsTheLibraryFormsThem) {
  // Every 65537th pattern of a Real, finite ones, in groups of 4 and 11.
  Extended group[11];
  int filled = 0;
  for (std::uint64_t pattern = 0; pattern < (std::uint64_t{1} << 32); pattern += 65537) {
    const Real value = std::bit_cast<Real>(static_cast<std::uint32_t>(pattern));
    if (!std::isfinite(value)) continue;
    group[filled++] = Load(value);
    if (filled == 11) {
      ASSERT_TRUE(MatchesLibrary(group, 4));
      ASSERT_TRUE(MatchesLibrary(group, 11));
      ASSERT_TRUE(MatchesLibrary(group, 7, 2));
      filled = 0;
    }
  }
  ClearArithmeticFaults();
}

}  // namespace
