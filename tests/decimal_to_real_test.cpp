#include "console/number/decimal_to_real.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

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

TEST(DecimalToReal, DocumentedBitPatterns) {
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
  constexpr int kFaults = FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW;
  Real result = 0.0f;
  std::feclearexcept(FE_ALL_EXCEPT);
  ASSERT_EQ(DecimalToReal(1000000000000000000u, -64, false, result), ConversionStatus::Ok);  // underflows
  EXPECT_EQ(std::fetestexcept(kFaults), 0) << "fault flags raised by an underflowing conversion";
  ASSERT_EQ(DecimalToReal(9999999999999999999u, 314, false, result), ConversionStatus::Overflow);
  EXPECT_EQ(std::fetestexcept(kFaults), 0) << "fault flags raised by an overflowing conversion";
  ASSERT_EQ(DecimalToReal(3402823500000000000u, 20, false, result), ConversionStatus::Ok);
  EXPECT_EQ(std::fetestexcept(kFaults), 0) << "fault flags raised by the largest Real";

  std::feraiseexcept(FE_OVERFLOW);  // pending from some earlier formula
  ASSERT_EQ(DecimalToReal(1000000000000000000u, -19, false, result), ConversionStatus::Ok);
  EXPECT_EQ(std::fetestexcept(kFaults), FE_OVERFLOW) << "the pending fault must survive, alone";
  std::feclearexcept(FE_ALL_EXCEPT);
}

// Every stored power must be the extended value nearest to the exact power,
// as the C library's correctly rounded strtold gives it.
TEST(DecimalToReal, StoredPowersAreTheNearestExtendedValues) {
  int checked = 0;
  for (int sign : {1, -1}) {
    for (int weight = 1; weight <= 64; weight *= 8) {
      const int digits = weight == 64 ? 5 : 7;
      for (int d = 1; d <= digits; ++d) {
        const int power = sign * d * weight;
        const std::string written = "1e" + std::to_string(power);
        const Extended nearest = std::strtold(written.c_str(), nullptr);
        const Extended stored = StoredPowerOfTen(power);
        EXPECT_TRUE(stored == nearest) << written << ": stored " << static_cast<double>(stored)
                                       << ", off by " << static_cast<double>((stored - nearest) / nearest);
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 38);
  EXPECT_TRUE(StoredPowerOfTen(9) == 0.0L && StoredPowerOfTen(0) == 0.0L && StoredPowerOfTen(-384) == 0.0L);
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
    const Extended exact = std::fabs(std::strtold(written, nullptr));
    const float magnitude = std::fabs(nearest);
    // The ties on either side of the correctly rounded magnitude; beyond the
    // largest single the tie is the overflow bound.
    const Extended largest = FLT_MAX;
    const Extended below = std::isinf(magnitude) ? 0x1.ffffffp127L
                           : magnitude == 0.0f   ? -0x1p-150L
                                                 : (Extended{magnitude} + std::nextafter(magnitude, 0.0f)) / 2;
    const Extended above = std::isinf(magnitude) ? HUGE_VALL
                           : magnitude == FLT_MAX ? largest + 0x1p103L
                                                  : (Extended{magnitude} + std::nextafter(magnitude, HUGE_VALF)) / 2;
    const Extended margin = exact * 0x1p-45L;
    if (exact - below <= margin || above - exact <= margin) continue;
    ++compared;
    const std::string expected = std::isinf(nearest) ? "Overflow" : Hex(nearest);
    ASSERT_EQ(Converted(digits, exponent, negative), expected) << "for " << written;
  }
  EXPECT_GT(compared, 3990) << "too many cases fell near a tie to be compared";
  std::feclearexcept(FE_ALL_EXCEPT);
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
  if (std::fabs(value) >= 0x1.fffffffffffff8p1023L) return "Overflow";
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
  std::feclearexcept(FE_ALL_EXCEPT);
}

// The stored powers up to 10^27 are the powers themselves: a number
// written with digits and a power of ten up to that, whose value the
// 64-bit significand holds, comes out exactly.
TEST(DecimalToExtended, ExactProductsStayExact) {
  const struct {
    ExtendedCase number;
    Extended exact;
  } kCases[] = {
      {{"9999999999999999999", 9999999999999999999u, 0, false}, 9999999999999999999.0L},
      {{"-1.5E20", 1500000000000000000u, 2, true}, -1.5e20L},
      {{"1E27", 1000000000000000000u, 9, false}, 1e27L},
      {{"2.5E26", 2500000000000000000u, 8, false}, 2.5e26L},
  };
  for (const auto& c : kCases) {
    const Extended value = DecimalToExtended(c.number.digits, c.number.exponent, c.number.negative);
    EXPECT_TRUE(value == c.exact) << "for " << c.number.written << ": " << static_cast<double>(value);
  }
}

TEST(DecimalToExtended, SignsZerosAndClampedExponents) {
  EXPECT_FALSE(std::signbit(DecimalToExtended(0, 5, true))) << "a zero mantissa gives +0";
  constexpr std::uint64_t kDigits = 4262973181903361927u;
  EXPECT_TRUE(DecimalToExtended(kDigits, -20, true) == -DecimalToExtended(kDigits, -20, false));
  // Beyond the bounds the exponent acts as the bound; the value stays
  // finite and non-zero in extended precision.
  const Extended highest = DecimalToExtended(kDigits, 314, false);
  const Extended lowest = DecimalToExtended(kDigits, -346, false);
  EXPECT_TRUE(DecimalToExtended(kDigits, 100000, false) == highest);
  EXPECT_TRUE(DecimalToExtended(kDigits, -100000, false) == lowest);
  EXPECT_TRUE(std::isfinite(highest) && highest > 1e332L);
  EXPECT_TRUE(lowest > 0 && lowest < 1e-327L);
}

// Three rounded products by stored powers that are each within half a unit
// of the last place: the value is within a few such units of the exact one.
TEST(DecimalToExtended, WithinAFewUnitsOfTheLastPlace) {
  std::mt19937_64 random(0xD16u);
  constexpr std::uint64_t kLeast = 1000000000000000000u;  // 10^18
  for (int i = 0; i < 4000; ++i) {
    const std::uint64_t digits = kLeast + random() % (9 * kLeast);
    const int exponent = static_cast<int>(random() % 661) - 346;
    char written[40];
    std::snprintf(written, sizeof written, "%" PRIu64 "e%d", digits, exponent);
    const Extended nearest = std::strtold(written, nullptr);
    const Extended value = DecimalToExtended(digits, exponent, false);
    ASSERT_LE(std::fabs(value - nearest) / nearest, 0x1p-61L) << "for " << written;
  }
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
