#pragma once
// The powers 2, 3 and 4 of a Real base as the exact power rounded once to
// Extended: the software arithmetic's Power and PowersOfReals, built with
// either arithmetic so that the two kinds of power can be set side by side.
#include "console/number/real_arithmetic.h"

// base^exponent; 0 for a base of 0, as the x87's powers give it.
Extended ExactPower(Extended base, int exponent);

// The powers 4, 3 and 2 of each of `count` Reals.
void ExactPowersOfReals(const Real* bases, int count, RealPowers* powers);
