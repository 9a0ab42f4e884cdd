#pragma once
// The decimal digits of a stored Real, the one source of every printed
// number. A Real is taken apart by its bits, so no fault flag can rise.
#include "console/number/real_arithmetic.h"

// |v| = 0.d1..dN * 10^exponent. The digits are ASCII, without trailing
// zeros, the first not '0' except for zero itself ("0", exponent 0).
// digits[count] is a NUL whenever count < 17.
struct DecimalDigitsRecord {
  bool negative = false;
  int count = 1;
  char digits[17] = {'0'};
  int exponent = 0;
};

// The exact decimal expansion of the stored value, rounded half up at the
// 16th significant digit. A negative zero counts as not negative.
DecimalDigitsRecord DecimalDigits(Real value);

// Keeps `keep` digits; only the first dropped digit decides, so a tie goes
// away from zero. The sign never changes. keep < 0 or keep >= count: no change.
void RoundDigits(DecimalDigitsRecord& record, int keep);
