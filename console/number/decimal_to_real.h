#pragma once
// DecimalToReal: the one conversion of decimal text to a Real, shared by
// typed lines and the data records. The scanner hands over the kept digits
// and the power of ten; this unit does the arithmetic.
#include <cstdint>

#include "console/number/real_arithmetic.h"

enum class ConversionStatus { Ok, Overflow };

// The most significant digits a number keeps; later ones are dropped.
inline constexpr int kKeptDigits = 19;

// digits: the kept significant digits padded with zeros to 19 digits
// (10^18 <= digits < 10^19), or 0 for a mantissa without a non-zero digit.
// The value is digits * 10^exponent; exponents beyond -346..314 act as
// those bounds. A zero mantissa gives +0 whatever the sign; an underflow to
// zero keeps the sign. No fault flag is raised (only inexact and
// underflow), so a fault pending from a formula still shows at its check.
ConversionStatus DecimalToReal(std::uint64_t digits, int exponent, bool negative, Real& result);

// The same digits and exponent as an extended value, formed exactly as
// DecimalToReal forms it before rounding to double and single: the
// exponent clamped, then the products by the stored powers. A zero
// mantissa gives +0; otherwise the sign is kept. Never overflows (the
// clamp keeps the value within 10^-328..10^333) and raises no fault flag.
Extended DecimalToExtended(std::uint64_t digits, int exponent, bool negative);

// A test seam: the stored power 10^power of the conversion's table, for
// power = +-1..7, +-8..56 in steps of 8 and +-64..320 in steps of 64; 0 for
// any other power.
Extended StoredPowerOfTenForTests(int power);
