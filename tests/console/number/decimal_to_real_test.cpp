#include "console/number/decimal_to_real.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <cfloat>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "tests/exhaustive/big_unsigned.h"

namespace {

// The flags the C library's conversions leave in the processor, and the
// program's own, all down and rounding to nearest.
void ClearAllFlags() {
  std::feclearexcept(FE_ALL_EXCEPT);
  ResetArithmetic();
}

// A positive finite value m * 2^k, m and k whole.
struct Binary {
  std::uint64_t m = 0;
  int k = 0;
};

Binary OfDouble(double value) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biased - 1075};
}

Binary OfExtended(Extended value) {
  const ExtendedBits bits = BitsOfExtended(value);
  const int biased = bits.signAndExponent & 0x7FFF;
  return {bits.significand, (biased == 0 ? 1 : biased) - 16383 - 63};
}

// x, the decimal digits * 10^exponent and 2^power, each times one common
// factor that makes all three whole: exact, for comparing them.
struct Scaled {
  BigUnsigned x, decimal, two;
};

void MultiplyByPowerOfFive(BigUnsigned& value, int n) {
  for (; n >= 13; n -= 13) value.MultiplySmall(1220703125u);  // 5^13
  for (; n > 0; --n) value.MultiplySmall(5u);
}

Scaled ScaleTogether(Binary x, std::uint64_t digits, int exponent, int power) {
  // digits * 10^exponent = digits * 5^exponent * 2^exponent; a negative
  // exponent's 5s go to the other side instead.
  Scaled scaled{BigUnsigned(x.m), BigUnsigned(digits), BigUnsigned(1)};
  if (exponent >= 0) {
    MultiplyByPowerOfFive(scaled.decimal, exponent);
  } else {
    MultiplyByPowerOfFive(scaled.x, -exponent);
    MultiplyByPowerOfFive(scaled.two, -exponent);
  }
  const int least = std::min({x.k, exponent, power});
  scaled.x.ShiftLeft(x.k - least);
  scaled.decimal.ShiftLeft(exponent - least);
  scaled.two.ShiftLeft(power - least);
  return scaled;
}

BigUnsigned Distance(const BigUnsigned& x, const BigUnsigned& y) {
  BigUnsigned difference = Compare(x, y) >= 0 ? x : y;
  difference.Subtract(Compare(x, y) >= 0 ? y : x);
  return difference;
}

// Whether x lies within 2^-bits of digits * 10^exponent, relative to the
// latter (the bound itself counts as within), in integers.
bool WithinRelative(Binary x, std::uint64_t digits, int exponent, int bits) {
  const Scaled scaled = ScaleTogether(x, digits, exponent, x.k);
  BigUnsigned distance = Distance(scaled.x, scaled.decimal);
  distance.ShiftLeft(bits);
  return Compare(distance, scaled.decimal) <= 0;
}

// Whether the extended value x (normal) is the one nearest 10^power: no
// further from it than half its last unit, or on the side of a smaller
// unit, half that one.
bool NearestToPowerOfTen(Extended value, int power) {
  const Binary x = OfExtended(value);
  const Scaled side = ScaleTogether(x, 1, power, x.k);
  const bool above = Compare(side.x, side.decimal) > 0;
  const bool smallerUnitBelow = x.m == (std::uint64_t{1} << 63) && above;
  const Scaled scaled = ScaleTogether(x, 1, power, x.k - (smallerUnitBelow ? 2 : 1));
  return Compare(Distance(scaled.x, scaled.decimal), scaled.two) <= 0;
}

std::string Hex(Real value) {
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, "%08" PRIX32, std::bit_cast<std::uint32_t>(value));
  return buffer;
}

// "Overflow", or the bit pattern of the converted Real.
std::string Converted(std::uint64_t digits, int exponent, bool negative) {
  Real result = 12345.0f;
  return DecimalToReal(digits, exponent, negative, result) == ConversionStatus::Overflow ? "Overflow"
                                                                                          : Hex(result);
}

struct ConversionCase {
  const char* written;  // the number the digits stand for
  std::uint64_t digits;
  int exponent;
  bool negative;
  const char* expected;
};

void CheckConversions(const ConversionCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const ConversionCase& c = cases[i];
    EXPECT_EQ(Converted(c.digits, c.exponent, c.negative), c.expected) << "for " << c.written;
  }
}

TEST(DecimalToReal, KnownBitPatterns) {
  constexpr ConversionCase kCases[] = {
      {"0.1", 1000000000000000000u, -19, false, "3DCCCCCD"},
      {".0216", 2160000000000000000u, -20, false, "3CB0F27C"},
      {"-.00506", 5060000000000000000u, -21, true, "BBA5CE5B"},
      {"14.6959", 1469590000000000000u, -17, false, "416B2268"},
      {"3.4028235E38", 3402823500000000000u, 20, false, "7F7FFFFF"},
      {"3.4028236E38", 3402823600000000000u, 20, false, "Overflow"},
      {"1E-45", 1000000000000000000u, -63, false, "00000001"},
      {"1E-46", 1000000000000000000u, -64, false, "00000000"},
      {".05984", 5984000000000000000u, -20, false, "3D751ACA"},
      {".014", 1400000000000000000u, -20, false, "3C656042"},
      {".004", 4000000000000000000u, -21, false, "3B83126F"},
      {"4.0026", 4002600000000000000u, -18, false, "4080154D"},
  };
  CheckConversions(kCases, std::size(kCases));
}

// The value is rounded to double first and only then to single: a value
// just off a single-precision tie that rounds onto the tie as a double then
// goes to the even neighbour, where direct rounding would not.
TEST(DecimalToReal, RoundsThroughDoubleFirst) {
  constexpr ConversionCase kCases[] = {
      // 1 + 2^-24 is the tie between 1 and 1 + 2^-23.
      {"1.00000005960464478", 1000000059604644780u, -18, false, "3F800000"},
      // 1 + 3*2^-24 is the tie between 1 + 2^-23 and 1 + 2^-22.
      {"1.000000178813934217", 1000000178813934217u, -18, false, "3F800002"},
      {"1.000000178813934214", 1000000178813934214u, -18, false, "3F800001"},
      // 2^-150, half the least subnormal, ties to zero.
      {"7.006492321624086e-46", 7006492321624086000u, -64, false, "00000000"},
      {"1.4e-45", 1400000000000000000u, -63, false, "00000001"},
      // Below the overflow bound (2 - 2^-24) * 2^127 = 3.4028235677973366163...e38,
      // but within half a unit of double precision of it.
      {"3.4028235677973366E38", 3402823567797336600u, 20, false, "Overflow"},
      {"3.402823567797336E38", 3402823567797336000u, 20, false, "7F7FFFFF"},
      // The least normal single and the greatest subnormal.
      {"1.17549435e-38", 1175494350000000000u, -56, false, "00800000"},
      {"1.1754942e-38", 1175494200000000000u, -56, false, "007FFFFF"},
  };
  CheckConversions(kCases, std::size(kCases));
}

// Cases where the products by the stored powers, each rounded in extended
// precision, give another Real than the exact value rounded to double and
// then to single would. They were found with an exact rational model of
// the steps; a conversion that scales in any other way misses them.
TEST(DecimalToReal, FollowsTheStoredPowerProducts) {
  constexpr ConversionCase kCases[] = {
      {"4.262973181903361927e-2", 4262973181903361927u, -20, false, "3D2E9C84"},
      {"9.056359767913817471", 9056359767913817471u, -18, false, "4110E6DA"},
      {"7.646756491896943750e-11", 7646756491896943750u, -29, false, "2EA8276A"},
      {"4.568945344754166832e24", 4568945344754166832u, 6, false, "6871E0C2"},
      {"8.285136514168068400e28", 8285136514168068400u, 10, false, "6F85DA86"},
      {"4.125702806871846673e30", 4125702806871846673u, 12, false, "72504B76"},
  };
  CheckConversions(kCases, std::size(kCases));
}

TEST(DecimalToReal, SignsZerosAndFarExponents) {
  constexpr ConversionCase kCases[] = {
      {"-0 (zero mantissa)", 0, 0, true, "00000000"},
      {"0E999 (zero mantissa)", 0, 100000, false, "00000000"},
      {"-1E-46 (underflow keeps the sign)", 1000000000000000000u, -64, true, "80000000"},
      {"-3.4028235E38", 3402823500000000000u, 20, true, "FF7FFFFF"},
      {"-3.4028236E38", 3402823600000000000u, 20, true, "Overflow"},
      {"1E39", 1000000000000000000u, 21, false, "Overflow"},
      {"1E308, too big for single", 1000000000000000000u, 290, false, "Overflow"},
      {"1E309, too big for double", 1000000000000000000u, 291, false, "Overflow"},
      {"9.999999999999999999E314 (clamped)", 9999999999999999999u, 296, false, "Overflow"},
      {"1E100000 (clamped)", 1000000000000000000u, 100000, false, "Overflow"},
      {"9.999999999999999999E-328 (clamped)", 9999999999999999999u, -346, false, "00000000"},
      {"-9.999999999999999999E-328", 9999999999999999999u, -100000, true, "80000000"},
      {"9.999999999999999999E-39", 9999999999999999999u, -57, false, "006CE3EE"},
      {"16777217, a tie between two Reals", 1677721700000000000u, -11, false, "4B800000"},
      {"16777219", 1677721900000000000u, -11, false, "4B800002"},
  };
  CheckConversions(kCases, std::size(kCases));
}

TEST(DecimalToReal, RaisesNoFaultFlag) {
  Real result = 0.0f;
  ClearArithmeticFaults();
  ASSERT_EQ(DecimalToReal(1000000000000000000u, -64, false, result), ConversionStatus::Ok);  // underflows
  EXPECT_EQ(RaisedFaults(kCheckedFaults), 0) << "fault flags raised by an underflowing conversion";
  ASSERT_EQ(DecimalToReal(9999999999999999999u, 314, false, result), ConversionStatus::Overflow);
  EXPECT_EQ(RaisedFaults(kCheckedFaults), 0) << "fault flags raised by an overflowing conversion";
  // A product exactly on the largest double plus half its last unit, where
  // the narrowing to double would round to an infinity.
  ASSERT_EQ(BitsOfExtended(DecimalToExtended(17976931348623158079u, 289, false)),
            (ExtendedBits{0x43FE, 0xFFFFFFFFFFFFFC00u}));
  ASSERT_EQ(DecimalToReal(17976931348623158079u, 289, false, result), ConversionStatus::Overflow);
  EXPECT_EQ(RaisedFaults(kCheckedFaults), 0) << "fault flags raised by a conversion on the double's bound";
  ASSERT_EQ(DecimalToReal(3402823500000000000u, 20, false, result), ConversionStatus::Ok);
  EXPECT_EQ(RaisedFaults(kCheckedFaults), 0) << "fault flags raised by the largest Real";

  // An overflow pending from some earlier formula: 10^300 squared five
  // times, from a value the compiler cannot see.
  volatile double seen = 1e300;
  Extended overflowed = seen;
  for (int i = 0; i < 5; ++i) overflowed = overflowed * overflowed;
  ASSERT_EQ(BitsOfExtended(overflowed), (ExtendedBits{0x7FFF, 0x8000000000000000u})) << "no infinity";
  ASSERT_EQ(RaisedFaults(kCheckedFaults), kFaultOverflow);
  ASSERT_EQ(DecimalToReal(1000000000000000000u, -19, false, result), ConversionStatus::Ok);
  EXPECT_EQ(RaisedFaults(kCheckedFaults), kFaultOverflow) << "the pending fault must survive, alone";
  ClearAllFlags();
}

// Every stored power must be the extended value nearest to the exact power.
// The bits of those values, as the C library's correctly rounded strtold
// gives them for "1e<power>" where the x87 format is long double.
struct PowerBits {
  int power;
  ExtendedBits bits;
};
constexpr PowerBits kNearestPowers[] = {
    {1, {0x4002, 0xA000000000000000u}},    {2, {0x4005, 0xC800000000000000u}},
    {3, {0x4008, 0xFA00000000000000u}},    {4, {0x400C, 0x9C40000000000000u}},
    {5, {0x400F, 0xC350000000000000u}},    {6, {0x4012, 0xF424000000000000u}},
    {7, {0x4016, 0x9896800000000000u}},    {8, {0x4019, 0xBEBC200000000000u}},
    {16, {0x4034, 0x8E1BC9BF04000000u}},   {24, {0x404E, 0xD3C21BCECCEDA100u}},
    {32, {0x4069, 0x9DC5ADA82B70B59Eu}},   {40, {0x4083, 0xEB194F8E1AE525FDu}},
    {48, {0x409E, 0xAF298D050E4395D7u}},   {56, {0x40B9, 0x82818F1281ED44A0u}},
    {64, {0x40D3, 0xC2781F49FFCFA6D5u}},   {128, {0x41A8, 0x93BA47C980E98CE0u}},
    {192, {0x427C, 0xE070F78D3927556Bu}},  {256, {0x4351, 0xAA7EEBFB9DF9DE8Eu}},
    {320, {0x4426, 0x81842F29F2CCE376u}},  {-1, {0x3FFB, 0xCCCCCCCCCCCCCCCDu}},
    {-2, {0x3FF8, 0xA3D70A3D70A3D70Au}},   {-3, {0x3FF5, 0x83126E978D4FDF3Bu}},
    {-4, {0x3FF1, 0xD1B71758E219652Cu}},   {-5, {0x3FEE, 0xA7C5AC471B478423u}},
    {-6, {0x3FEB, 0x8637BD05AF6C69B6u}},   {-7, {0x3FE7, 0xD6BF94D5E57A42BCu}},
    {-8, {0x3FE4, 0xABCC77118461CEFDu}},   {-16, {0x3FC9, 0xE69594BEC44DE15Bu}},
    {-24, {0x3FAF, 0x9ABE14CD44753B53u}},  {-32, {0x3F94, 0xCFB11EAD453994BAu}},
    {-40, {0x3F7A, 0x8B61313BBABCE2C6u}},  {-48, {0x3F5F, 0xBB127C53B17EC159u}},
    {-56, {0x3F44, 0xFB158592BE068D2Fu}},  {-64, {0x3F2A, 0xA87FEA27A539E9A5u}},
    {-128, {0x3E55, 0xDDD0467C64BCE4A1u}}, {-192, {0x3D81, 0x91FF83775423CC06u}},
    {-256, {0x3CAC, 0xC0314325637A193Au}}, {-320, {0x3BD7, 0xFD00B897478238D1u}},
};

std::string BitsText(ExtendedBits bits) {
  char text[32];
  std::snprintf(text, sizeof text, "%04" PRIX16 ":%016" PRIX64, bits.signAndExponent, bits.significand);
  return text;
}

TEST(DecimalToReal, StoredPowersAreTheNearestExtendedValues) {
  int checked = 0;
  for (int sign : {1, -1}) {
    for (int weight = 1; weight <= 64; weight *= 8) {
      const int digits = weight == 64 ? 5 : 7;
      for (int d = 1; d <= digits; ++d) {
        const int power = sign * d * weight;
        const std::string written = "1e" + std::to_string(power);
        const PowerBits* row = std::find_if(std::begin(kNearestPowers), std::end(kNearestPowers),
                                            [power](const PowerBits& r) { return r.power == power; });
        ASSERT_NE(row, std::end(kNearestPowers)) << written;
        const Extended stored = StoredPowerOfTenForTests(power);
        EXPECT_EQ(BitsText(BitsOfExtended(stored)), BitsText(row->bits)) << written;
        // The table's value is the nearest, by the exact power in integers.
        EXPECT_TRUE(NearestToPowerOfTen(ExtendedFromBits(row->bits.signAndExponent, row->bits.significand), power))
            << written;
#if !defined(TARVOLIN_SOFTWARE_ARITHMETIC)
        // And the C library's, where its long double is the same format.
        EXPECT_EQ(BitsText(BitsOfExtended(std::strtold(written.c_str(), nullptr))), BitsText(row->bits)) << written;
#endif
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 38);
  EXPECT_EQ(checked, static_cast<int>(std::size(kNearestPowers)));
  for (const int other : {9, 0, -384})
    EXPECT_EQ(BitsOfExtended(StoredPowerOfTenForTests(other)), ExtendedBits{}) << other;
  ClearAllFlags();
}

// Away from the rounding boundaries of single precision, the three rounded
// products and the double step cannot move the result: it must then be the
// correctly rounded single that the C library's strtof gives.
TEST(DecimalToReal, AgreesWithCorrectRoundingAwayFromTies) {
  std::mt19937_64 random(0x7A12u);
  constexpr std::uint64_t kLeast = 1000000000000000000u;  // 10^18
  int compared = 0;
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t digits = kLeast + random() % (9 * kLeast);
    // Mostly around the single range (1e-48 to 1e39), sometimes anywhere.
    const int exponent = (i % 5 != 0) ? static_cast<int>(random() % 87) - 66
                                      : static_cast<int>(random() % 661) - 346;
    const bool negative = (random() & 1) != 0;
    char written[40];
    std::snprintf(written, sizeof written, "%s%" PRIu64 "e%d", negative ? "-" : "", digits, exponent);

    const float nearest = std::strtof(written, nullptr);
    const float magnitude = std::fabs(nearest);
    // The ties on either side of the correctly rounded magnitude, exact in
    // double (25 significant bits); beyond the largest single the tie is the
    // overflow bound. None below 0, none above the overflow bound.
    const bool tieBelow = magnitude != 0.0f, tieAbove = !std::isinf(magnitude);
    const double below = std::isinf(magnitude) ? 0x1.ffffffp127
                         : tieBelow            ? (double{magnitude} + std::nextafter(magnitude, 0.0f)) / 2
                                               : 0.0;
    const double above = !tieAbove              ? 0.0
                         : magnitude == FLT_MAX ? double{FLT_MAX} + 0x1p103
                                                : (double{magnitude} + std::nextafter(magnitude, HUGE_VALF)) / 2;
    // Near a tie: within 2^-45 of the exact value digits * 10^exponent.
    if ((tieBelow && WithinRelative(OfDouble(below), digits, exponent, 45)) ||
        (tieAbove && WithinRelative(OfDouble(above), digits, exponent, 45)))
      continue;
    ++compared;
    const std::string expected = std::isinf(nearest) ? "Overflow" : Hex(nearest);
    ASSERT_EQ(Converted(digits, exponent, negative), expected) << "for " << written;
  }
  EXPECT_GT(compared, 3990) << "too many cases fell near a tie to be compared";
  ClearAllFlags();
}

}  // namespace

namespace {

struct ExtendedCase {
  const char* written;
  std::uint64_t digits;
  int exponent;
  bool negative;
};

// The same number as DecimalToReal gives it, from the extended value:
// "Overflow" past the double or the single range, else the single rounded
// from the double.
std::string RoundedThroughDouble(Extended value) {
  // The largest double and half its last unit, (2 - 2^-53) * 2^1023.
  const Extended doubleOverflowBound = ExtendedFromBits(0x43FE, 0xFFFFFFFFFFFFFC00u);
  if (Abs(value) >= doubleOverflowBound) return "Overflow";
  const double asDouble = static_cast<double>(value);
  if (std::fabs(asDouble) >= 0x1.ffffffp127) return "Overflow";
  return Hex(static_cast<Real>(asDouble));
}

// DecimalToReal is DecimalToExtended's value rounded to double and then to
// single: the two share one path to that value.
TEST(DecimalToExtended, RoundsThroughDoubleToDecimalToReal) {
  constexpr ExtendedCase kCases[] = {
      {"4.262973181903361927e-2", 4262973181903361927u, -20, false},
      {"7.646756491896943750e-11", 7646756491896943750u, -29, false},
      {"4.125702806871846673e30", 4125702806871846673u, 12, false},
      {"1.00000005960464478", 1000000059604644780u, -18, false},
      {"-1E-46", 1000000000000000000u, -64, true},
      {"3.4028235677973366E38", 3402823567797336600u, 20, false},
      {"1E309", 1000000000000000000u, 291, false},
  };
  for (const ExtendedCase& c : kCases) {
    EXPECT_EQ(RoundedThroughDouble(DecimalToExtended(c.digits, c.exponent, c.negative)),
              Converted(c.digits, c.exponent, c.negative))
        << "for " << c.written;
  }
  std::mt19937_64 random(0x5EEDu);
  constexpr std::uint64_t kLeast = 1000000000000000000u;  // 10^18
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t digits = kLeast + random() % (9 * kLeast);
    const int exponent = static_cast<int>(random() % 120) - 80;
    const bool negative = (random() & 1) != 0;
    ASSERT_EQ(RoundedThroughDouble(DecimalToExtended(digits, exponent, negative)),
              Converted(digits, exponent, negative))
        << digits << "e" << exponent;
  }
  ClearAllFlags();
}

// The stored powers up to 10^27 are the powers themselves: a number
// written with digits and a power of ten up to that, whose value the
// 64-bit significand holds, comes out exactly.
TEST(DecimalToExtended, ExactProductsStayExact) {
  const struct {
    ExtendedCase number;
    Extended exact;
  } kCases[] = {
      {{"9999999999999999999", 9999999999999999999u, 0, false}, ExtendedFromCount(9999999999999999999u)},
      {{"-1.5E20", 1500000000000000000u, 2, true}, -1.5e20},  // 3 * 5^20 * 2^19, exact in double
      {{"1E27", 1000000000000000000u, 9, false}, ExtendedFromBits(0x4058, 0xCECB8F27F4200F3Au)},
      {{"2.5E26", 2500000000000000000u, 8, false}, ExtendedFromBits(0x4056, 0xCECB8F27F4200F3Au)},
  };
  for (const auto& c : kCases) {
    const Extended value = DecimalToExtended(c.number.digits, c.number.exponent, c.number.negative);
    EXPECT_EQ(BitsText(BitsOfExtended(value)), BitsText(BitsOfExtended(c.exact))) << "for " << c.number.written;
  }
  // The two written by their bits are 5^27 (exact in 64 bits) times 2^27
  // and 2^25.
  EXPECT_EQ(BitsOfExtended(kCases[2].exact), BitsOfExtended(ExtendedFromCount(7450580596923828125u) * 134217728));
  EXPECT_EQ(BitsOfExtended(kCases[3].exact), BitsOfExtended(ExtendedFromCount(7450580596923828125u) * 33554432));
}

TEST(DecimalToExtended, SignsZerosAndClampedExponents) {
  EXPECT_EQ(BitsOfExtended(DecimalToExtended(0, 5, true)), ExtendedBits{}) << "a zero mantissa gives +0";
  constexpr std::uint64_t kDigits = 4262973181903361927u;
  EXPECT_TRUE(DecimalToExtended(kDigits, -20, true) == -DecimalToExtended(kDigits, -20, false));
  // Beyond the bounds the exponent acts as the bound; the value stays
  // finite and non-zero in extended precision.
  const Extended highest = DecimalToExtended(kDigits, 314, false);
  const Extended lowest = DecimalToExtended(kDigits, -346, false);
  EXPECT_TRUE(DecimalToExtended(kDigits, 100000, false) == highest);
  EXPECT_TRUE(DecimalToExtended(kDigits, -100000, false) == lowest);
  EXPECT_NE(BitsOfExtended(highest).signAndExponent & 0x7FFF, 0x7FFF) << "not finite";
  EXPECT_TRUE(highest > ExtendedFromBits(0x444D, 0xEB96BF6EBADF77D9u));  // 1e332
  EXPECT_TRUE(lowest > 0 && lowest < ExtendedFromBits(0x3BC0, 0xD43BF0EFFDC0BA48u));  // 1e-327
}

// Three rounded products by stored powers that are each within half a unit
// of the last place: the value is within a few such units of the exact one
// (digits * 10^exponent, in integers).
TEST(DecimalToExtended, WithinAFewUnitsOfTheLastPlace) {
  std::mt19937_64 random(0xD16u);
  constexpr std::uint64_t kLeast = 1000000000000000000u;  // 10^18
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t digits = kLeast + random() % (9 * kLeast);
    const int exponent = static_cast<int>(random() % 661) - 346;
    const Extended value = DecimalToExtended(digits, exponent, false);
    ASSERT_TRUE(WithinRelative(OfExtended(value), digits, exponent, 61)) << "for " << digits << "e" << exponent;
  }
  ClearAllFlags();
}

}  // namespace
