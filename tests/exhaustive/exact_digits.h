#pragma once
// The reference for DecimalDigits: the exact decimal expansion of a stored
// Real, taken apart by its bits and built in binary big integers, then
// rounded half up at the 16th significant digit.
#include <cstdint>

struct ExactDigits {
  bool negative = false;
  int count = 1;
  char digits[17] = {'0'};  // NUL after the last digit when count < 17
  int exponent = 0;         // |v| = 0.d1..dN * 10^exponent
};

ExactDigits ExactDecimalDigits(std::uint32_t bits);
