// The arithmetic's rules at their edges: the integer part is the floor,
// also below zero, and a division by zero names the fault even when the
// infinity it made turned invalid further on.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "console/number/errors.h"
#include "console/number/real_arithmetic.h"

namespace {

TEST(IntegerPart, TheLargestWholeNumberNotAbove) {
  const struct {
    Extended value;
    Real expected;
  } cases[] = {
      {0.0L, 0.0f},   {0.99L, 0.0f},   {1.0L, 1.0f},     {1.9L, 1.0f},      {10.1L, 10.0f},
      {-0.5L, -1.0f}, {-1.0L, -1.0f},  {-1.9L, -2.0f},   {-0.0001L, -1.0f}, {16777217.5L, 16777216.0f},
      {1e30L, 1e30f}, {-2.5e-40L, -1.0f},
  };
  for (const auto& c : cases) {
    const Real got = IntegerPart(c.value);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(c.expected))
        << static_cast<double>(c.value) << " gives " << got;
  }
}

TEST(ArithmeticFaultNames, DivisionByZeroNamedBeforeTheInvalidItLedTo) {
  ResetArithmetic();
  volatile Extended zero = 0.0L;
  try {
    const Extended infinity = 1.0L / zero;
    StoreReal(infinity - infinity);  // both flags stand at the store
    ADD_FAILURE() << "no fault";
  } catch (const RaisedError& ending) {
    EXPECT_EQ(ending.errorNumber, kErrorDivisionByZero);
  }
  ResetArithmetic();
  try {
    StoreReal(zero / zero);  // invalid alone
    ADD_FAILURE() << "no fault";
  } catch (const RaisedError& ending) {
    EXPECT_EQ(ending.errorNumber, kErrorOverflow);
  }
  ResetArithmetic();
}

}  // namespace
