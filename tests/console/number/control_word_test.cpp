// The x87 unit as the arithmetic needs it, whatever the process started
// with: Windows starts one at 53-bit precision.
#include <gtest/gtest.h>

#include <cstdint>

#include "console/number/real_arithmetic.h"

namespace {

std::uint16_t ControlWordNow() {
  std::uint16_t word = 0;
  asm volatile("fnstcw %0" : "=m"(word));
  return word;
}

void LoadControlWord(std::uint16_t word) { asm volatile("fldcw %0" : : "m"(word)); }

// 1 + 2^-60: exact at 64 bits, 1 at 53.
long double OnePlusTinyTerm() {
  volatile long double one = 1.0L;
  volatile long double tiny = 0x1p-60L;
  return one + tiny;
}

TEST(ControlWord, ResetArithmeticSetsSixtyFourBitsNearestAndEveryExceptionMasked) {
  const std::uint16_t started = ControlWordNow();
  const std::uint16_t others[] = {
      0x027F,  // 53-bit precision, as Windows starts a process
      0x007F,  // 24-bit precision
      0x0F7F,  // 64 bits, rounding toward zero
      0x0372,  // invalid, zero divide and overflow unmasked
  };
  for (std::uint16_t other : others) {
    LoadControlWord(other);
    ResetArithmetic();
    EXPECT_EQ(ControlWordNow(), 0x037F) << "from 0x" << std::hex << other;
  }
  LoadControlWord(started);
}

TEST(ControlWord, AtFiftyThreeBitsTheFormulasWouldLoseTheirLastBits) {
  const std::uint16_t started = ControlWordNow();
  LoadControlWord(0x027F);
  EXPECT_EQ(OnePlusTinyTerm(), 1.0L) << "the unit at 53 bits";
  ResetArithmetic();
  EXPECT_NE(OnePlusTinyTerm(), 1.0L) << "the unit as reset";
  LoadControlWord(started);
}

}  // namespace
