// The powers of the software arithmetic: the exact power of the base,
// rounded once. A Real's significand has 24 bits, so its square (48 bits)
// is exact in the 64-bit significand and the cube and the fourth power are
// each one rounded product of exact factors: the exact power rounded to
// nearest even (tests/console/number/exact_powers_test.cpp holds them to the exact power
// formed in integers). Where the x87's own powers differ in their last
// bits, that is the x87's logarithm and exponential: a stored Real can show
// it (a solver's slope), no printed figure has.
#include "console/number/exact_powers.h"

#include <bit>
#include <cstdint>

#if defined(TARVOLIN_SOFTWARE_ARITHMETIC)
#include "console/number/software_powers_of_real.h"
#endif

namespace {

RealPowers ExactPowers(Extended base) {
  const Extended square = base * base;
  return RealPowers{square * square, square * base, square};
}

}  // namespace

Extended ExactPower(Extended base, int exponent) {
  // The x87's powers are 0 for a base of 0, whatever its sign.
  if (base == 0) return Extended(0);
  const RealPowers powers = ExactPowers(base);
  switch (exponent) {
    case 2: return powers.second;
    case 3: return powers.third;
    case 4: return powers.fourth;
    default: break;
  }
  // Other exponents the formulas never use: repeated products.
  Extended power = 1;
  for (int i = 0; i < (exponent < 0 ? -exponent : exponent); ++i) power = power * base;
  return exponent < 0 ? Extended(1) / power : power;
}

void ExactPowersOfReals(const Real* bases, int count, RealPowers* powers) {
  for (int i = 0; i < count; ++i) {
#if defined(TARVOLIN_SOFTWARE_ARITHMETIC)
    // A normal Real, every guess the solver meets: from its significand
    // (software_powers_of_real.h), the same bits and flags.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(bases[i]);
    if (((bits >> 23) & 0xFF) - 1 < 254) {
      const SoftwarePowers fast = PowersOfNormalReal(bits);
      powers[i] = RealPowers{fast.fourth, fast.third, fast.second};
      continue;
    }
#endif
    const Extended base = Load(bases[i]);
    // A zero of either sign, read from the Real's bits: what base == 0
    // gives (a NaN's load has raised what it raises), without a comparison
    // that the software arithmetic takes out of line for a zero.
    const bool zero = (std::bit_cast<std::uint32_t>(bases[i]) & 0x7FFFFFFFu) == 0;
    powers[i] = zero ? RealPowers{Extended(0), Extended(0), Extended(0)} : ExactPowers(base);
  }
}

#if defined(TARVOLIN_SOFTWARE_ARITHMETIC)
Extended Power(Extended base, int exponent) { return ExactPower(base, exponent); }

void PowersOfReals(const Real* bases, int count, RealPowers* powers) { ExactPowersOfReals(bases, count, powers); }
#endif
