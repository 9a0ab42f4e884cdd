#include "console/number/real_arithmetic.h"

#include <cfenv>
#include <cmath>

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

// The formulas ask for the same powers of the same base several times in a
// row (T^2 three times, each power of the guess twice). The unit's results
// depend on nothing but base and exponent, so the last base's logarithm and
// powers are kept and handed out again, one set for each thread that
// computes.
struct PowerMemo {
  Extended base = 0.0L;
  Extended log2 = 0.0L;
  Extended magnitude[5] = {};
  bool known[5] = {};
};
thread_local PowerMemo memo;

}  // namespace

Extended Power(Extended base, int exponent) {
  if (base == 0.0L) return 0.0L;
  const Extended absolute = std::fabs(base);
  if (absolute != memo.base) {
    memo = PowerMemo{};
    memo.base = absolute;
    memo.log2 = Log2(absolute);
  }
  const bool memoized = exponent >= 0 && exponent < 5;
  Extended magnitude = 0.0L;
  if (memoized && memo.known[exponent]) {
    magnitude = memo.magnitude[exponent];
  } else {
    magnitude = Exp2(static_cast<Extended>(exponent) * memo.log2);
    // Only a finite power is kept. An overflow leaves its flag once; handed
    // out again after a check had cleared that flag, its infinity would
    // pass the next store's check unseen.
    if (memoized && std::isfinite(magnitude)) {
      memo.magnitude[exponent] = magnitude;
      memo.known[exponent] = true;
      // The solver asks for G^4, G^3 and G^2 of each new guess, in that
      // order. Formed together, the three run side by side in the unit
      // rather than one after another. Lower powers of a finite one are
      // finite, so none of them can bring a fault early.
      if (exponent == 4) {
        for (int lower = 3; lower >= 2; --lower) {
          memo.magnitude[lower] = Exp2(static_cast<Extended>(lower) * memo.log2);
          memo.known[lower] = true;
        }
      }
    }
  }
  return (base < 0.0L && (exponent % 2) != 0) ? -magnitude : magnitude;
}

Real IntegerPart(Extended value, CodeLocation where) {
  return StoreReal(std::floor(value), where);
}

int RowNumber(Real value) { return static_cast<int>(std::nearbyint(value)); }

void PowersOfEach(const Extended* bases, int count, Extended (*powers)[3], int highest) {
  constexpr int kAtOnce = 8;
  for (int first = 0; first < count; first += kAtOnce) {
    const int last = first + kAtOnce < count ? first + kAtOnce : count;
    Extended logs[kAtOnce];
    for (int i = first; i < last; ++i) logs[i - first] = bases[i] == 0.0L ? 0.0L : Log2(std::fabs(bases[i]));
    for (int i = first; i < last; ++i) {
      for (int exponent = highest; exponent >= 2; --exponent) {
        const Extended magnitude = bases[i] == 0.0L ? 0.0L : Exp2(static_cast<Extended>(exponent) * logs[i - first]);
        powers[i][4 - exponent] = (bases[i] < 0.0L && (exponent % 2) != 0) ? -magnitude : magnitude;
      }
    }
  }
}
