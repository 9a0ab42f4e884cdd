#include "console/real_arithmetic.h"

#include <cfenv>
#include <cmath>

#include "console/errors.h"

void CheckArithmeticFaults(CodeLocation where) {
  const int raised = std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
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

Extended Power(Extended base, int exponent, CodeLocation where) {
  if (base == 0.0L) return 0.0L;
  const Extended magnitude = std::exp2(static_cast<Extended>(exponent) * std::log2(std::fabs(base)));
  CheckArithmeticFaults(where);
  return (base < 0.0L && (exponent % 2) != 0) ? -magnitude : magnitude;
}

Real IntegerPart(Extended value, CodeLocation where) {
  return StoreReal(std::floor(value), where);
}

int RowNumber(Real value) { return static_cast<int>(std::nearbyint(value)); }
