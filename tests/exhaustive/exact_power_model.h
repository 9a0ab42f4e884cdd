#pragma once
// The exact power of a Real, formed in integers: the base is m * 2^e with m
// below 2^24, so m^n for n = 2, 3, 4 fits in 96 bits and is exact; it is
// then rounded once to 64 significant bits, nearest even, and laid out in
// the extended format's bits. 0 for a base of 0 (as the program's powers
// give it, whatever the zero's sign). Independent of either arithmetic.
#include <cstdint>

#include "console/number/extended_bits.h"

// bits is a finite float's pattern; n is 2, 3 or 4.
ExtendedBits ExactPowerBits(std::uint32_t bits, int n);

// How many extended values apart two finite values are, counted from one
// to the other through every value between (subnormals and binade
// boundaries included; +0 and -0 are one value): their distance in units
// in the last place. Saturates at 2^64 - 1.
std::uint64_t UlpDistance(ExtendedBits a, ExtendedBits b);
