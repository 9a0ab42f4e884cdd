#include "console/number/real_arithmetic.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/base/errors.h"

#if !defined(TARVOLIN_SOFTWARE_ARITHMETIC)
#include <cmath>
#endif

namespace {

std::string Text(ExtendedBits bits) {
  char text[32];
  std::snprintf(text, sizeof text, "%04" PRIX16 ":%016" PRIX64, bits.signAndExponent, bits.significand);
  return text;
}

#if !defined(TARVOLIN_SOFTWARE_ARITHMETIC)
Extended Product(Extended base, int exponent) {
  Extended product = base;
  for (int i = 1; i < exponent; ++i) product *= base;
  return product;
}

// x87 only: these are the bits of the unit's own logarithm and exponential.
// The software arithmetic's powers are the exact power rounded once, which
// tests/console/number/exact_powers_test.cpp holds.
//
// 2^(n log2|x|) carries the logarithm's rounding into the power, so it
// misses the correctly rounded power in the last bits on most bases. Each
// row is one where it also differs from repeated products and from the
// library's pow: a power formed either way would fail here.
TEST(Powers, BitsOfTwoToTheNTimesLog2) {
  const struct {
    Real base;
    int exponent;
    ExtendedBits expected;
  } cases[] = {
      {3.0f, 3, {0x4003, 0xD800000000000001u}},       // 27 and one unit
      {10.0f, 2, {0x4005, 0xC7FFFFFFFFFFFFFFu}},      // just under 100
      {0.7f, 2, {0x3FFD, 0xFAE1471EB851FFFFu}},
      {-2.5f, 3, {0xC002, 0xFA00000000000003u}},      // negative: odd exponent
      {-2.5f, 4, {0x4004, 0x9C40000000000002u}},      // positive: even exponent
      {300.0f, 4, {0x401F, 0xF166187FFFFFFFFBu}},
      {0.0216f, 4, {0x3FE8, 0xE9BAF185C635373Au}},    // pow differs again
      {14.6959f, 4, {0x400E, 0xB632D07FB525790Au}},
  };
  for (const auto& c : cases) {
    const Extended base = Load(c.base);
    const ExtendedBits got = BitsOfExtended(Power(base, c.exponent));
    EXPECT_EQ(Text(got), Text(c.expected)) << c.base << "^" << c.exponent;
    EXPECT_NE(Text(BitsOfExtended(Product(base, c.exponent))), Text(c.expected)) << c.base << "^" << c.exponent;
    EXPECT_NE(Text(BitsOfExtended(std::pow(base, static_cast<Extended>(c.exponent)))), Text(c.expected))
        << c.base << "^" << c.exponent;
  }
}
#endif

// The powers handed out again for a repeated base are the ones formed
// afresh, whichever is asked for first.
TEST(Powers, RepeatedBaseGivesTheSameBits) {
  const Real bases[] = {0.7f, 14.6959f, -2.5f, 1e-30f, 3e38f};
  for (Real value : bases) {
    const Extended base = Load(value);
    ExtendedBits afresh[5];
    for (int exponent = 2; exponent <= 4; ++exponent) {
      Power(Extended(5), 1);  // another base in between
      afresh[exponent] = BitsOfExtended(Power(base, exponent));
    }
    for (const int order : {432, 234, 324}) {
      Power(Extended(5), 1);
      for (int digits = order; digits != 0; digits /= 10) {
        const int exponent = digits % 10;
        EXPECT_EQ(Text(BitsOfExtended(Power(base, exponent))), Text(afresh[exponent]))
            << value << "^" << exponent << " in the order " << order;
      }
    }
  }
}

// An overflowing power must raise its fault every time, even when the same
// base comes again after the flags were cleared.
TEST(Powers, RepeatedOverflowFaultsEachTime) {
  const Extended huge = ExtendedFromBits(0x66EC, 0xDC724CD44411AF53u);  // 1e3000
  for (int round = 0; round < 2; ++round) {
    ResetArithmetic();
    try {
      StoreReal(Power(huge, 4));
      ADD_FAILURE() << "no fault in round " << round;
    } catch (const RaisedError& ending) {
      EXPECT_EQ(ending.errorNumber, kErrorOverflow) << round;
    }
  }
  ResetArithmetic();
}

TEST(ChoiceNumber, WholeNumbersAsTheyAreAndHalvesToEven) {
  const struct {
    Real value;
    int choice;
  } cases[] = {{1, 1}, {10, 10}, {0, 0}, {-3, -3}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {1.4999999f, 1}, {9.5000010f, 10}};
  for (const auto& c : cases) EXPECT_EQ(ChoiceNumber(c.value), c.choice) << c.value;
}

}  // namespace

// The arithmetic's rules at their edges: the integer part is the floor,
// also below zero, and a division by zero names the fault even when the
// infinity it made turned invalid further on.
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
