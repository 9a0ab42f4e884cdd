// A choice read from a Real in the middle of a run leaves the faults raised
// before it standing, so that a deferred check still sees them (the run
// of a positive increment asks the gas's row after its solve).
#include <gtest/gtest.h>

#include "console/number/real_arithmetic.h"

namespace {

TEST(ChoiceNumber, LeavesAPendingFaultStanding) {
  ResetArithmetic();
  volatile Real zero = 0.0f;
  const Real infinite = CheckAfterRun::Store(Load(1.0f) / Load(zero));
  ASSERT_TRUE(ArithmeticFaultsPending());
  const Real choices[] = {3.0f, 2.5f, 10.0f};
  const int expected[] = {3, 2, 10};
  for (int index = 0; index < 3; ++index) {
    EXPECT_EQ(ChoiceNumber(choices[index]), expected[index]);
    EXPECT_TRUE(ArithmeticFaultsPending()) << "after the choice " << choices[index];
  }
  EXPECT_GT(infinite, 0.0f);
  ResetArithmetic();
}

}  // namespace
