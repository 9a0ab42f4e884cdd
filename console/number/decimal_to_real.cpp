#include "console/number/decimal_to_real.h"


namespace {

constexpr int kLowestExponent = -346;   // 10^-346 * 10^19 is below half the least subnormal double
constexpr int kHighestExponent = 314;   // 10^314 * 10^18 is beyond the largest double

// 10^(d * weight) for the octal digit d = 1..7 of |E| at weight 1, 8 and 64.
// Each entry is a long double literal, which the compiler rounds to the
// extended value nearest to the exact power; up to 10^27 that value is the
// power itself. Weight 64 needs only d = 1..5, since |E| <= 346 = 0o532.
constexpr Extended kPowersOfTen[3][7] = {
    {1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L},
    {1e8L, 1e16L, 1e24L, 1e32L, 1e40L, 1e48L, 1e56L},
    {1e64L, 1e128L, 1e192L, 1e256L, 1e320L, 0.0L, 0.0L},
};

// The reciprocals, made the same way (nearest extended value to 10^-n), so
// that a negative exponent costs multiplications only, never a division.
constexpr Extended kReciprocalPowersOfTen[3][7] = {
    {1e-1L, 1e-2L, 1e-3L, 1e-4L, 1e-5L, 1e-6L, 1e-7L},
    {1e-8L, 1e-16L, 1e-24L, 1e-32L, 1e-40L, 1e-48L, 1e-56L},
    {1e-64L, 1e-128L, 1e-192L, 1e-256L, 1e-320L, 0.0L, 0.0L},
};

constexpr int kDigitsPerWeight[3] = {7, 7, 5};

// The largest double plus half its last unit, (2 - 2^-53) * 2^1023: from
// here on rounding to double would give an infinity.
constexpr Extended kDoubleOverflowBound = 0x1.fffffffffffff8p1023L;
// The same for single precision, (2 - 2^-24) * 2^127.
constexpr double kSingleOverflowBound = 0x1.ffffffp127;

}  // namespace

Extended StoredPowerOfTen(int power) {
  const bool reciprocal = power < 0;
  const int magnitude = reciprocal ? -power : power;
  for (int weight = 0, step = 1; weight < 3; ++weight, step *= 8) {
    if (magnitude % step != 0) continue;
    const int digit = magnitude / step;
    if (digit >= 1 && digit <= kDigitsPerWeight[weight])
      return reciprocal ? kReciprocalPowersOfTen[weight][digit - 1] : kPowersOfTen[weight][digit - 1];
  }
  return 0.0L;
}

Extended DecimalToExtended(std::uint64_t digits, int exponent, bool negative) {
  if (digits == 0) return 0.0L;  // a minus sign on a zero mantissa is dropped

  // Step 1: clamp E; beyond these bounds every mantissa overflows or
  // vanishes, and the octal digits stay within the table.
  if (exponent < kLowestExponent) exponent = kLowestExponent;
  if (exponent > kHighestExponent) exponent = kHighestExponent;

  // Step 2: M is exact in the 64-bit significand. One product per non-zero
  // octal digit of |E|, lowest digit first, each rounded to extended (the
  // unit's registers hold exactly that format, and products are never
  // contracted or regrouped, so each is its own rounded operation).
  const Extended(*table)[7] = exponent < 0 ? kReciprocalPowersOfTen : kPowersOfTen;
  unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  Extended value = static_cast<Extended>(digits);
  for (int weight = 0; weight < 3; ++weight, magnitude >>= 3) {
    const unsigned digit = magnitude & 7u;
    if (digit != 0) value = value * table[weight][digit - 1];
  }
  return negative ? -value : value;
}

ConversionStatus DecimalToReal(std::uint64_t digits, int exponent, bool negative, Real& result) {
  if (digits == 0) {
    result = 0.0f;  // a minus sign on a zero mantissa is dropped
    return ConversionStatus::Ok;
  }
  // The roundings below raise only inexact and underflow, which no fault
  // check reads: the products stay far inside the extended range, and the
  // overflow tests come before each narrowing.

  // Steps 1 and 2: the magnitude in extended precision; the sign comes
  // last, so that an underflow to zero keeps it.
  const Extended extended = DecimalToExtended(digits, exponent, false);

  // Step 3: round to double, unless that would overflow.
  if (extended >= kDoubleOverflowBound) return ConversionStatus::Overflow;
  // Doubles and singles live in SSE registers, so each cast is a real
  // rounding to that format.
  const double asDouble = static_cast<double>(extended);
  // Step 4: round the double to single, unless that would overflow.
  // Below the normal ranges both roundings go subnormal, silently.
  if (asDouble >= kSingleOverflowBound) return ConversionStatus::Overflow;
  const Real single = static_cast<Real>(asDouble);
  // Step 5: the sign, also on a result that underflowed to zero.
  result = negative ? -single : single;
  return ConversionStatus::Ok;
}
