#include "console/number/real_arithmetic.h"

#include <cmath>

#include "console/base/errors.h"

namespace {

// The unit as the arithmetic needs it before main, whatever the process
// was started with (Windows starts one at 53-bit precision): every program
// and test that computes links this file.
const bool g_unitSetAtStart = (ResetUnit(), true);

}  // namespace

void CheckArithmeticFaults(CodeLocation where) {
  // Inexact and underflow are left standing: nothing reads them, and
  // clearing the flags is the dearest part of the check.
  const int raised = RaisedFaults(kCheckedFaults);
  if (raised == 0) return;
  ResetUnit();
  // A division by zero yields an infinity that later operations may turn
  // invalid; the division came first, so it names the fault.
  if (raised & kFaultDivisionByZero) RaiseError(kErrorDivisionByZero, where);
  if (raised & (kFaultInvalid | kFaultOverflow)) RaiseError(kErrorOverflow, where);
}

void ResetArithmetic() { ResetUnit(); }

Real IntegerPart(Extended value, CodeLocation where) {
  return StoreReal(Floor(value), where);
}

// rint, not nearbyint: the same whole number in the unit's rounding to
// nearest, and mingw-w64's nearbyint clears every fault flag raised
// before it, which a deferred check then misses.
int ChoiceNumber(Real value) { return static_cast<int>(std::rint(value)); }

