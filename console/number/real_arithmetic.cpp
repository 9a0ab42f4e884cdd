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

// The formulas ask for the same powers of the same base several times in a
// row (T^2 three times, each power of the guess twice). The unit's results
// depend on nothing but base and exponent, so the last base's logarithm and
// powers are kept and handed out again.
struct PowerMemo {
  Extended base = 0.0L;
  Extended log2 = 0.0L;
  Extended magnitude[5] = {};
  bool known[5] = {};
} memo;

}  // namespace

Extended Power(Extended base, int exponent) {
  if (base == 0.0L) return 0.0L;
  const Extended size = std::fabs(base);
  if (size != memo.base) {
    memo = PowerMemo{};
    memo.base = size;
    memo.log2 = std::log2(size);
  }
  const bool kept = exponent >= 0 && exponent < 5;
  Extended magnitude = 0.0L;
  if (kept && memo.known[exponent]) {
    magnitude = memo.magnitude[exponent];
  } else {
    magnitude = std::exp2(static_cast<Extended>(exponent) * memo.log2);
    if (kept) {
      memo.magnitude[exponent] = magnitude;
      memo.known[exponent] = true;
    }
  }
  return (base < 0.0L && (exponent % 2) != 0) ? -magnitude : magnitude;
}

Real IntegerPart(Extended value, CodeLocation where) {
  return StoreReal(std::floor(value), where);
}

int RowNumber(Real value) { return static_cast<int>(std::nearbyint(value)); }
