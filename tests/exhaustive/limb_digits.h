#pragma once
// The exact expansion DecimalDigits is held to: all digits of the stored
// value formed in base-10^9 limbs, then rounded half up by the 17th digit.
#include "console/number/decimal_digits.h"

DecimalDigitsRecord LimbDecimalDigits(Real value);
