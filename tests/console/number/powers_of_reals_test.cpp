// Several Reals' powers formed together against the powers of one base at
// a time: the same bits for every base, in every position of a group of
// every size, and the faults of its Power.
//
// One base at a time is, in the x87 arithmetic, the library's
// 2^(n log2|x|) (which Power is held to by tests/console/number/power_library_test.cpp):
// the unit's sequences side by side must give its bits. In the software
// arithmetic it is Power itself, the exact power rounded once
// (tests/console/number/exact_powers_test.cpp holds that to the exact power).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "console/number/real_arithmetic.h"
#include "tests/exhaustive/library_power.h"

namespace {

// x^n of one base alone.
Extended Alone(Real base, int exponent) {
#if defined(TARVOLIN_SOFTWARE_ARITHMETIC)
  return Power(Load(base), exponent);
#else
  return LibraryPower(Load(base), exponent);
#endif
}

bool IsNaN(Extended x) {
  const ExtendedBits bits = BitsOfExtended(x);
  return (bits.signAndExponent & 0x7FFF) == 0x7FFF && (bits.significand << 1) != 0;
}

// Compares one group of bases; false at the first difference.
::testing::AssertionResult MatchesAlone(const Real* bases, int count) {
  RealPowers powers[32];  // room for every group below
  PowersOfReals(bases, count, powers);
  for (int i = 0; i < count; ++i) {
    const Extended got[] = {powers[i].fourth, powers[i].third, powers[i].second};
    for (int exponent = 4; exponent >= 2; --exponent) {
      const Extended alone = Alone(bases[i], exponent);
      if (!SameBits(got[4 - exponent], alone))
        return ::testing::AssertionFailure() << "base " << bases[i] << " ^" << exponent << ": "
                                             << static_cast<double>(got[4 - exponent]) << " against "
                                             << static_cast<double>(alone) << " (base " << i << " of " << count << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

constexpr Real kInfinity = std::numeric_limits<Real>::infinity();

// Both sides of the switch between the two logarithms (|x| - 1 within
// 0.29), the least and largest Reals, zeros and what no power of a finite
// base gives.
constexpr Real kChosen[] = {0.0f, -0.0f, 1.0f, -1.0f, 1.2f, 0.75f, -0.8f, 2.0f, -3.0f, 1e-6f, 3.08773f, -24.4f,
                            1.29f, 1.2900001f, 0.71f, 0.70999998f, -1.29f, 1e38f, 3.4e38f, 1e-45f, -1e-45f,
                            1.0000001f, kInfinity, -kInfinity};

TEST(PowersOfReals, ChosenBasesInEveryPositionOfEveryGroupSize) {
  constexpr int kCount = static_cast<int>(std::size(kChosen));
  EXPECT_TRUE(MatchesAlone(kChosen, kCount));
  for (int size = 1; size <= 9; ++size)
    for (int first = 0; first + size <= kCount; ++first) EXPECT_TRUE(MatchesAlone(kChosen + first, size));
  ClearArithmeticFaults();
}

TEST(PowersOfReals, NaNGivesNaNInEveryPower) {
  const Real bases[] = {2.0f, std::numeric_limits<Real>::quiet_NaN(), 3.0f, 5.0f};
  RealPowers powers[4];
  PowersOfReals(bases, 4, powers);
  EXPECT_TRUE(IsNaN(powers[1].fourth) && IsNaN(powers[1].third) && IsNaN(powers[1].second));
  EXPECT_TRUE(MatchesAlone(bases + 2, 2));
  ClearArithmeticFaults();
}

TEST(PowersOfReals, FaultsOnlyWherePowerRaisesThem) {
  // A Real base never overflows its fourth power in the extended format;
  // an infinity gives infinities, as Power does, with no fault either.
  for (const Real base : kChosen) {
    const Real group[] = {base, 2.0f, base, 0.5f};
    ClearArithmeticFaults();
    RealPowers powers[4];
    PowersOfReals(group, 4, powers);
    EXPECT_FALSE(ArithmeticFaultsPending()) << base;
  }
  ClearArithmeticFaults();
}

TEST(PowersOfReals, RealsOfEveryMagnitudeAsTheLibraryFormsThem) {
  // Every 65537th pattern of a Real, finite ones, in groups of 4, 11 and 3.
  Real group[11];
  int filled = 0;
  for (std::uint64_t pattern = 0; pattern < (std::uint64_t{1} << 32); pattern += 65537) {
    const Real value = std::bit_cast<Real>(static_cast<std::uint32_t>(pattern));
    if (!std::isfinite(value)) continue;
    group[filled++] = value;
    if (filled == 11) {
      ASSERT_TRUE(MatchesAlone(group, 4));
      ASSERT_TRUE(MatchesAlone(group, 11));
      ASSERT_TRUE(MatchesAlone(group + 5, 3));
      filled = 0;
    }
  }
  ClearArithmeticFaults();
}

}  // namespace
