// The arithmetic's rules at their edges: the integer part is the floor,
// also below zero, and a division by zero names the fault even when the
// infinity it made turned invalid further on.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "console/base/errors.h"
#include "console/number/real_arithmetic.h"

namespace {

TEST(IntegerPart, TheLargestWholeNumberNotAbove) {
  // The extended values by their bits, the same in either arithmetic; the
  // value each stands for beside it.
  const struct {
    Extended value;
    Real expected;
  } cases[] = {
      {0.0, 0.0f},
      {ExtendedFromBits(0x3FFE, 0xFD70A3D70A3D70A4u), 0.0f},  // 0.99
      {1.0, 1.0f},
      {ExtendedFromBits(0x3FFF, 0xF333333333333333u), 1.0f},  // 1.9
      {ExtendedFromBits(0x4002, 0xA19999999999999Au), 10.0f},  // 10.1
      {-0.5, -1.0f},
      {-1.0, -1.0f},
      {ExtendedFromBits(0xBFFF, 0xF333333333333333u), -2.0f},  // -1.9
      {ExtendedFromBits(0xBFF1, 0xD1B71758E219652Cu), -1.0f},  // -0.0001
      {16777217.5, 16777216.0f},
      {ExtendedFromBits(0x4062, 0xC9F2C9CD04674EDFu), 1e30f},   // 1e30
      {ExtendedFromBits(0xBF7B, 0xAE397D8AA96C1B78u), -1.0f},  // -2.5e-40
  };
  for (const auto& c : cases) {
    const Real got = IntegerPart(c.value);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(c.expected))
        << static_cast<double>(c.value) << " gives " << got;
  }
}

TEST(ArithmeticFaultNames, DivisionByZeroNamedBeforeTheInvalidItLedTo) {
  ResetArithmetic();
  // A zero the compiler cannot see, so that the divisions happen here.
  volatile double zeroSeen = 0.0;
  const Extended zero = zeroSeen;
  try {
    const Extended infinity = Extended(1) / zero;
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
