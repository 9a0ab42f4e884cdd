#include "console/number/real_arithmetic.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "console/number/errors.h"

void CheckArithmeticFaults(CodeLocation where) {
  // Inexact and underflow are left standing: nothing reads them, and
  // clearing the flags is the dearest part of the check.
  const int raised = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
  if (raised == 0) return;
  std::feclearexcept(FE_ALL_EXCEPT);
  // A division by zero yields an infinity that later operations may turn
  // invalid; the division came first, so it names the fault.
  if (raised & FE_DIVBYZERO) RaiseError(kErrorDivisionByZero, where);
  if (raised & (FE_INVALID | FE_OVERFLOW)) RaiseError(kErrorOverflow, where);
}

void ResetArithmetic() {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::fesetround(FE_TONEAREST);
}

namespace {

// 2 to the n*log2|x| exactly as the library's exp2l and log2l form it on
// this unit: the same x87 instructions on the same operands, so the same
// bits and the same flags, without two calls and their checks of the
// argument. Only errno is not set where exp2l's wrapper sets it (on an
// infinite or zero result); nothing here reads errno.

// log2 of x > 0 (or an infinity). Within 0.29 of 1, fyl2xp1 on x - 1 keeps
// the low bits that fyl2x would lose; x - 1 is formed either way, as the
// library forms it, so its inexact flag is raised either way too.
inline Extended Log2(Extended x) {
  if (x != x) return x + x;
  const Extended nearOne = x - 1.0L;
  Extended result;
  if (std::fabs(nearOne) > static_cast<Extended>(0.29)) {
    asm("fyl2x" : "=t"(result) : "0"(x), "u"(1.0L) : "st(1)");
  } else {
    asm("fyl2xp1" : "=t"(result) : "0"(nearOne), "u"(1.0L) : "st(1)");
  }
  return result;
}

// 2^x: the whole part by fscale, the rest by f2xm1. Arguments below 2^-65
// give 1 + x, infinities their limits, and a result below the normal range
// is squared once so that it raises underflow even when exact. The tests
// that a NaN can reach are the quiet ones, as the library's are.
inline Extended Exp2(Extended x) {
  if (std::isinf(x)) return x > 0 ? x : 0.0L;
  if (std::isless(std::fabs(x), 0x1p-65L)) return 1.0L + x;
  Extended whole;
  asm("frndint" : "=t"(whole) : "0"(x));
  Extended fraction;
  asm("f2xm1" : "=t"(fraction) : "0"(x - whole));
  Extended result;
  asm("fscale" : "=t"(result) : "0"(fraction + 1.0L), "u"(whole));
  if (!std::isgreaterequal(result, LDBL_MIN)) {
    volatile Extended squared = result * result;
    static_cast<void>(squared);
  }
  return result;
}

// True for a base that holds a Real other than zero: its magnitude from
// the least subnormal 2^-149 to below 2^128, told from the exponent of
// its bits, with no comparison on the x87 unit.
inline bool NonzeroRealMagnitude(const Extended& base) {
  std::uint16_t signAndExponent;
  std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&base) + 8, 2);
  constexpr unsigned kLeast = 16383 - 149, kMost = 16383 + 127;
  return static_cast<unsigned>((signAndExponent & 0x7FFFu) - kLeast) <= kMost - kLeast;
}

// 2^(n log) for each n of multiples[0 .. kCount-1] into out[0 .. kCount-1]:
// Exp2's sequence for each, with log kept on the x87 stack throughout and
// each result stored straight from it. For log the logarithm of a nonzero
// Real and |n| <= 100, n log is finite, 0 (a base of 1, or n = 0) or at
// least 2^-24 away from it, and 2^(n log) lies in the normal range, so
// that Exp2's tests would all let the sequence through (at 0 it gives
// 1 + 0 too).
template <int kCount>
inline void Exp2OfMultiples(Extended log, const float* multiples, Extended* out) {
  // Stack: x = n log, then its whole part w beside it, x - w, 2^(x-w) - 1,
  // then 2^(x-w) scaled by w, stored; log stays beneath.
#define TARVOLIN_EXP2_OF_MULTIPLE(i) \
  "fld %%st(0)\n\t"                 \
  "fmuls %[multiple" #i "]\n\t"     \
  "fld %%st(0)\n\t"                 \
  "frndint\n\t"                     \
  "fxch %%st(1)\n\t"                \
  "fsub %%st(1), %%st\n\t"          \
  "f2xm1\n\t"                       \
  "fld1\n\t"                        \
  "faddp\n\t"                       \
  "fscale\n\t"                      \
  "fstpt %[out" #i "]\n\t"          \
  "fstp %%st(0)\n\t"
  if constexpr (kCount == 3) {
    asm(TARVOLIN_EXP2_OF_MULTIPLE(0) TARVOLIN_EXP2_OF_MULTIPLE(1) TARVOLIN_EXP2_OF_MULTIPLE(2) "fstp %%st(0)"
        : [out0] "=m"(out[0]), [out1] "=m"(out[1]), [out2] "=m"(out[2])
        : "t"(log), [multiple0] "m"(multiples[0]), [multiple1] "m"(multiples[1]), [multiple2] "m"(multiples[2])
        : "st");
  } else if constexpr (kCount == 2) {
    asm(TARVOLIN_EXP2_OF_MULTIPLE(0) TARVOLIN_EXP2_OF_MULTIPLE(1) "fstp %%st(0)"
        : [out0] "=m"(out[0]), [out1] "=m"(out[1])
        : "t"(log), [multiple0] "m"(multiples[0]), [multiple1] "m"(multiples[1])
        : "st");
  } else {
    static_assert(kCount == 1);
    asm(TARVOLIN_EXP2_OF_MULTIPLE(0) "fstp %%st(0)"
        : [out0] "=m"(out[0])
        : "t"(log), [multiple0] "m"(multiples[0])
        : "st");
  }
#undef TARVOLIN_EXP2_OF_MULTIPLE
}

}  // namespace

Extended Power(Extended base, int exponent) {
  if (base == 0.0L) return 0.0L;
  const Extended log = Log2(std::fabs(base));
  Extended magnitude;
  if (NonzeroRealMagnitude(base) && exponent >= -100 && exponent <= 100) {
    const float multiple = static_cast<float>(exponent);
    Exp2OfMultiples<1>(log, &multiple, &magnitude);
  } else {
    magnitude = Exp2(static_cast<Extended>(exponent) * log);
  }
  return (base < 0.0L && (exponent % 2) != 0) ? -magnitude : magnitude;
}

Real IntegerPart(Extended value, CodeLocation where) {
  return StoreReal(std::floor(value), where);
}

int ChoiceNumber(Real value) { return static_cast<int>(std::nearbyint(value)); }

namespace {

template <int kHighest>
void PowersOfEachFrom(const Extended* bases, int count, Extended (*powers)[3]) {
  constexpr int kAtOnce = 8;
  for (int first = 0; first < count; first += kAtOnce) {
    const int last = first + kAtOnce < count ? first + kAtOnce : count;
    Extended logs[kAtOnce];
    for (int i = first; i < last; ++i) logs[i - first] = bases[i] == 0.0L ? 0.0L : Log2(std::fabs(bases[i]));
    for (int i = first; i < last; ++i) {
      // powers[i][4 - n] is bases[i]^n.
      Extended* out = powers[i] + (4 - kHighest);
      if (NonzeroRealMagnitude(bases[i])) {
        static constexpr float kMultiples[] = {kHighest, kHighest - 1, kHighest - 2};
        Exp2OfMultiples<kHighest - 1>(logs[i - first], kMultiples, out);
      } else {
        // Zero, and what no Real holds, the way Power forms them.
        for (int k = 0, n = kHighest; n >= 2; ++k, --n)
          out[k] = bases[i] == 0.0L ? 0.0L : Exp2(static_cast<Extended>(n) * logs[i - first]);
      }
      // Only the cube changes sign with its base.
      if (kHighest >= 3 && bases[i] < 0.0L) powers[i][1] = -powers[i][1];
    }
  }
}

}  // namespace

void PowersOfEach(const Extended* bases, int count, Extended (*powers)[3], int highest) {
  if (highest == 4)
    PowersOfEachFrom<4>(bases, count, powers);
  else if (highest == 3)
    PowersOfEachFrom<3>(bases, count, powers);
  else
    PowersOfEachFrom<2>(bases, count, powers);
}
