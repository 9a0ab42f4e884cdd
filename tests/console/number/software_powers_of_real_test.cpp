// PowersOfNormalReal against the products it stands for: for every 257th
// float pattern that is a normal Real, of both signs, the square, cube and
// fourth power formed from the significand give the bits and flags of
// base * base, square * base and square * square of the loaded Real.
#include "console/number/software_powers_of_real.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/console/number/software_outcome.h"

namespace {

using E = SoftwareExtended;

TEST(SoftwarePowersOfReal, EachPowerIsTheProductOfTheLoadedReal) {
  long long checked = 0, failed = 0;
  std::string first;
  for (std::uint64_t pattern = 0; pattern <= 0xFFFFFFFFu; pattern += 257) {
    const auto bits = static_cast<std::uint32_t>(pattern);
    const unsigned biased = (bits >> 23) & 0xFF;
    if (biased == 0 || biased == 0xFF) continue;
    ClearSoftwareFlags(kSoftwareAllFlags);
    const SoftwarePowers fast = PowersOfNormalReal(bits);
    const int fastFlags = SoftwareFlagsRaised(kSoftwareAllFlags);
    // Each product's flags apart, then all of them, as the fast path
    // raises them together.
    ClearSoftwareFlags(kSoftwareAllFlags);
    const E base = std::bit_cast<float>(bits);
    const E square = base * base;
    const int squareFlags = SoftwareFlagsRaised(kSoftwareAllFlags);
    const E fourth = square * square, third = square * base;
    const int allFlags = SoftwareFlagsRaised(kSoftwareAllFlags);
    const Outcome want[3] = {OutcomeOf(fourth, allFlags), OutcomeOf(third, allFlags), OutcomeOf(square, squareFlags)};
    const Outcome got[3] = {OutcomeOf(fast.fourth, fastFlags), OutcomeOf(fast.third, fastFlags), OutcomeOf(fast.second, 0)};
    for (int k = 0; k < 3; ++k) {
      ++checked;
      if (got[k] == want[k]) continue;
      if (++failed <= 10) {
        char line[160];
        std::snprintf(line, sizeof line, "%08X power %d: %04X:%016llX %02X, products %04X:%016llX %02X\n", bits, 4 - k,
                      got[k].signAndExponent, static_cast<unsigned long long>(got[k].significand), got[k].flags,
                      want[k].signAndExponent, static_cast<unsigned long long>(want[k].significand), want[k].flags);
        first += line;
      }
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_EQ(failed, 0) << failed << " of " << checked << " powers differ:\n" << first;
}

}  // namespace
