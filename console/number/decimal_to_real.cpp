#include "console/number/decimal_to_real.h"


namespace {

constexpr int kLowestExponent = -346;   // 10^-346 * 10^19 is below half the least subnormal double
constexpr int kHighestExponent = 314;   // 10^314 * 10^18 is beyond the largest double

// 10^(d * weight) for the octal digit d = 1..7 of |E| at weight 1, 8 and 64,
// each the extended value nearest to the exact power (up to 10^27 the power
// itself), written as its bits so that both arithmetics hold the same
// values (tests/console/number/decimal_to_real_test.cpp holds them to the compiler's long
// double literals where the x87 exists). Weight 64 needs only d = 1..5,
// since |E| <= 346 = 0o532.
constexpr Extended kPowersOfTen[3][7] = {
    {ExtendedFromBits(0x4002, 0xA000000000000000u),
     ExtendedFromBits(0x4005, 0xC800000000000000u),
     ExtendedFromBits(0x4008, 0xFA00000000000000u),
     ExtendedFromBits(0x400C, 0x9C40000000000000u),
     ExtendedFromBits(0x400F, 0xC350000000000000u),
     ExtendedFromBits(0x4012, 0xF424000000000000u),
     ExtendedFromBits(0x4016, 0x9896800000000000u)},
    {ExtendedFromBits(0x4019, 0xBEBC200000000000u),
     ExtendedFromBits(0x4034, 0x8E1BC9BF04000000u),
     ExtendedFromBits(0x404E, 0xD3C21BCECCEDA100u),
     ExtendedFromBits(0x4069, 0x9DC5ADA82B70B59Eu),
     ExtendedFromBits(0x4083, 0xEB194F8E1AE525FDu),
     ExtendedFromBits(0x409E, 0xAF298D050E4395D7u),
     ExtendedFromBits(0x40B9, 0x82818F1281ED44A0u)},
    {ExtendedFromBits(0x40D3, 0xC2781F49FFCFA6D5u),
     ExtendedFromBits(0x41A8, 0x93BA47C980E98CE0u),
     ExtendedFromBits(0x427C, 0xE070F78D3927556Bu),
     ExtendedFromBits(0x4351, 0xAA7EEBFB9DF9DE8Eu),
     ExtendedFromBits(0x4426, 0x81842F29F2CCE376u),
     Extended(0),
     Extended(0)},
};

// The reciprocals, made the same way (nearest extended value to 10^-n), so
// that a negative exponent costs multiplications only, never a division.
constexpr Extended kReciprocalPowersOfTen[3][7] = {
    {ExtendedFromBits(0x3FFB, 0xCCCCCCCCCCCCCCCDu),
     ExtendedFromBits(0x3FF8, 0xA3D70A3D70A3D70Au),
     ExtendedFromBits(0x3FF5, 0x83126E978D4FDF3Bu),
     ExtendedFromBits(0x3FF1, 0xD1B71758E219652Cu),
     ExtendedFromBits(0x3FEE, 0xA7C5AC471B478423u),
     ExtendedFromBits(0x3FEB, 0x8637BD05AF6C69B6u),
     ExtendedFromBits(0x3FE7, 0xD6BF94D5E57A42BCu)},
    {ExtendedFromBits(0x3FE4, 0xABCC77118461CEFDu),
     ExtendedFromBits(0x3FC9, 0xE69594BEC44DE15Bu),
     ExtendedFromBits(0x3FAF, 0x9ABE14CD44753B53u),
     ExtendedFromBits(0x3F94, 0xCFB11EAD453994BAu),
     ExtendedFromBits(0x3F7A, 0x8B61313BBABCE2C6u),
     ExtendedFromBits(0x3F5F, 0xBB127C53B17EC159u),
     ExtendedFromBits(0x3F44, 0xFB158592BE068D2Fu)},
    {ExtendedFromBits(0x3F2A, 0xA87FEA27A539E9A5u),
     ExtendedFromBits(0x3E55, 0xDDD0467C64BCE4A1u),
     ExtendedFromBits(0x3D81, 0x91FF83775423CC06u),
     ExtendedFromBits(0x3CAC, 0xC0314325637A193Au),
     ExtendedFromBits(0x3BD7, 0xFD00B897478238D1u),
     Extended(0),
     Extended(0)},
};

constexpr int kDigitsPerWeight[3] = {7, 7, 5};

// The largest double plus half its last unit, (2 - 2^-53) * 2^1023: from
// here on rounding to double would give an infinity.
constexpr Extended kDoubleOverflowBound = ExtendedFromBits(0x43FE, 0xFFFFFFFFFFFFFC00u);
// The same for single precision, (2 - 2^-24) * 2^127.
constexpr double kSingleOverflowBound = 0x1.ffffffp127;

}  // namespace

Extended StoredPowerOfTenForTests(int power) {
  const bool reciprocal = power < 0;
  const int magnitude = reciprocal ? -power : power;
  for (int weight = 0, step = 1; weight < 3; ++weight, step *= 8) {
    if (magnitude % step != 0) continue;
    const int digit = magnitude / step;
    if (digit >= 1 && digit <= kDigitsPerWeight[weight])
      return reciprocal ? kReciprocalPowersOfTen[weight][digit - 1] : kPowersOfTen[weight][digit - 1];
  }
  return Extended(0);
}

Extended DecimalToExtended(std::uint64_t digits, int exponent, bool negative) {
  if (digits == 0) return Extended(0);  // a minus sign on a zero mantissa is dropped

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
