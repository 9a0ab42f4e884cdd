// Power and PowersOfReals against the library's 2^(n log2|x|), on a strided
// sample of every finite Real: the same bits and the same flags. The
// exhaustive program makes the same check over every pattern; this sample
// keeps the inline unit sequences honest in every test run.
//
// x87 only (tests/CMakeLists.txt): the library's long double powers are
// the unit's own sequences; the software arithmetic's powers are the exact
// ones, held by tests/console/number/exact_powers_test.cpp.
#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/number/real_arithmetic.h"
#include "tests/exhaustive/library_power.h"

namespace {

// Odd, so that every low-order bit pattern comes up; about a million bases.
constexpr std::uint64_t kStride = 4099;
constexpr int kAllFlags = FE_INEXACT | FE_UNDERFLOW | FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID;

std::string Bits(Extended x) {
  std::uint64_t significand;
  std::uint16_t signAndExponent;
  std::memcpy(&significand, &x, 8);
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8, 2);
  char text[32];
  std::snprintf(text, sizeof text, "%04" PRIX16 ":%016" PRIX64, signAndExponent, significand);
  return text;
}

struct Formed {
  Extended value;
  int flags;
};

Formed ByLibrary(Extended base, int exponent) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const Extended value = LibraryPower(base, exponent);
  return {value, std::fetestexcept(kAllFlags)};
}

Formed ByPower(Extended base, int exponent) {
  // Another base first, so that nothing kept from an earlier call helps.
  Power(std::fabs(base) == 3.0L ? 5.0L : 3.0L, 5);
  std::feclearexcept(FE_ALL_EXCEPT);
  const Extended value = Power(base, exponent);
  return {value, std::fetestexcept(kAllFlags)};
}

template <typename Visit>
void ForEachSampledReal(Visit visit) {
  for (std::uint64_t pattern = 0; pattern < (std::uint64_t{1} << 32); pattern += kStride) {
    const Real value = std::bit_cast<Real>(static_cast<std::uint32_t>(pattern));
    if (std::isfinite(value)) visit(static_cast<std::uint32_t>(pattern), Load(value));
  }
}

TEST(PowerAgainstLibrary, StridedRealsSameBitsAndFlags) {
  int mismatches = 0;
  ForEachSampledReal([&](std::uint32_t pattern, Extended base) {
    for (int exponent = 2; exponent <= 4; ++exponent) {
      const Formed library = ByLibrary(base, exponent);
      const Formed power = ByPower(base, exponent);
      if (SameBits(power.value, library.value) && power.flags == library.flags) continue;
      if (++mismatches <= 10)
        ADD_FAILURE() << "0x" << std::hex << pattern << std::dec << " ^" << exponent << ": library "
                      << Bits(library.value) << " flags " << library.flags << ", Power " << Bits(power.value)
                      << " flags " << power.flags;
    }
  });
  EXPECT_EQ(mismatches, 0);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// The solver's order, 4 then 3 then 2 of one base: the later powers come
// with the same bits, and with no fault the library's would not raise.
TEST(PowerAgainstLibrary, StridedRealsInTheSolversOrder) {
  int mismatches = 0;
  ForEachSampledReal([&](std::uint32_t pattern, Extended base) {
    Power(std::fabs(base) == 3.0L ? 5.0L : 3.0L, 5);
    for (int exponent = 4; exponent >= 2; --exponent) {
      const Formed library = ByLibrary(base, exponent);
      std::feclearexcept(FE_ALL_EXCEPT);
      const Extended got = Power(base, exponent);
      const int faults = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
      if (SameBits(got, library.value) && faults == (library.flags & (FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID)))
        continue;
      if (++mismatches <= 10)
        ADD_FAILURE() << "0x" << std::hex << pattern << std::dec << " ^" << exponent << " in a row: library "
                      << Bits(library.value) << ", Power " << Bits(got) << " faults " << faults;
    }
  });
  EXPECT_EQ(mismatches, 0);
  std::feclearexcept(FE_ALL_EXCEPT);
}

// Side by side, in groups of 11: two groups of four and one of three.
TEST(PowerAgainstLibrary, StridedRealsSideBySide) {
  int mismatches = 0;
  Real group[11];
  std::uint32_t patterns[11];
  int filled = 0;
  ForEachSampledReal([&](std::uint32_t pattern, Extended base) {
    patterns[filled] = pattern;
    group[filled++] = static_cast<Real>(base);
    if (filled < 11) return;
    filled = 0;
    RealPowers powers[11];
    PowersOfReals(group, 11, powers);
    for (int i = 0; i < 11; ++i) {
      const Extended got[] = {powers[i].fourth, powers[i].third, powers[i].second};
      for (int exponent = 4; exponent >= 2; --exponent) {
        const Extended library = LibraryPower(Load(group[i]), exponent);
        if (SameBits(got[4 - exponent], library)) continue;
        if (++mismatches <= 10)
          ADD_FAILURE() << "0x" << std::hex << patterns[i] << std::dec << " ^" << exponent << " side by side: library "
                        << Bits(library) << ", PowersOfReals " << Bits(got[4 - exponent]);
      }
    }
  });
  EXPECT_EQ(mismatches, 0);
  std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
