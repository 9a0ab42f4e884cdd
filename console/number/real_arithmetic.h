#pragma once
// The program's numbers, as the x87 floating-point unit ("the unit" from
// here on) forms them: every variable is a single-precision Real, every
// formula runs in the unit's 64-bit-significand extended format and is
// rounded to a Real only when its result is stored.
//
// Extended is the unit's own long double where the unit exists, and
// elsewhere a software type of the same format, rounding and sticky flags
// (TARVOLIN_SOFTWARE_ARITHMETIC; on x86-64 too, to run both side by side).
// Both give Extended the same few functions beside its operators: Abs,
// Floor, ExtendedFromBits for constants that are not Reals, counts, and the
// fault flags.
//
// Faults stay masked in the hardware. Instead every store (and every
// extended operation whose result is used without a store) checks the
// sticky flags: division by zero is error 11, an invalid operation or an
// overflow is error 6, underflow and inexact pass silently.
#include "console/base/code_location.h"

#if defined(TARVOLIN_SOFTWARE_ARITHMETIC)
#include "console/number/extended_software.h"
#else
#include "console/number/extended_x87.h"
#endif

using Real = float;

// Checks the fault flags raised since the last check and raises the
// matching error.
void CheckArithmeticFaults(CodeLocation where = CallerLocation(__builtin_FILE(), __builtin_LINE()));

// Discards pending flags, as the unit's reset does at start-up and before
// an error report.
void ResetArithmetic();

// Stores a formula's result into a Real: the one way values enter variables.
inline Real StoreReal(Extended value, CodeLocation where = CallerLocation(__builtin_FILE(), __builtin_LINE())) {
  // The rounding to a Real raises the flags of the store itself (overflow
  // above all). The compiler does not know that the check reads them and
  // could move the rounding past it; the volatile store keeps it before.
  volatile Real stored = static_cast<Real>(value);
  CheckArithmeticFaults(where);
  return stored;
}

// Loads a Real exactly into a formula.
inline Extended Load(Real value) { return static_cast<Extended>(value); }

// x^n for the small whole exponents of the formulas, as the unit forms
// them: 2 raised to n*log2|x|, negative for a negative base and odd n. A
// result beyond the extended range leaves the overflow flag for the check
// at the formula's store.
Extended Power(Extended base, int exponent);

// Integer part, the largest whole number not above the value, as a Real.
Real IntegerPart(Extended value, CodeLocation where = CallerLocation(__builtin_FILE(), __builtin_LINE()));

// The 1-based choice a Real holding a whole number makes: a gas's row of
// the table, the case, a line of a menu (round to nearest even, which
// never changes a whole number).
int ChoiceNumber(Real value);

// How a run of formulas meets the fault flags, for code written once over
// both. CheckEachStore is StoreReal: the error at the store that saw the
// fault. CheckAfterRun only rounds, leaving the flags standing: they are
// sticky, so one ArithmeticFaultsPending() after the run sees every fault
// the stores would have seen, and the run is then repeated (from its
// starting values, the flags cleared) with CheckEachStore to raise the
// error where it belongs.
struct CheckEachStore {
  static constexpr bool kDeferred = false;
  static Real Store(Extended value, CodeLocation where = CallerLocation(__builtin_FILE(), __builtin_LINE())) {
    return StoreReal(value, where);
  }
};

struct CheckAfterRun {
  static constexpr bool kDeferred = true;
  static Real Store(Extended value) { return static_cast<Real>(value); }
};

// A fault the checks raise an error for stands: division by zero, invalid
// operation or overflow.
inline constexpr int kCheckedFaults = kFaultDivisionByZero | kFaultInvalid | kFaultOverflow;
inline bool ArithmeticFaultsPending() { return RaisedFaults(kCheckedFaults) != 0; }
// Clears those flags, before a run is repeated with CheckEachStore.
inline void ClearArithmeticFaults() { ClearFaults(kCheckedFaults); }

// x^4, x^3 and x^2 of one base.
struct RealPowers {
  Extended fourth, third, second;
};

// The powers 4, 3 and 2 of each of `count` Reals, each as Power forms it,
// bits and faults. In groups of four, all the logarithms first, then the
// exponentials, so that the unit works on several bases side by side.
void PowersOfReals(const Real* bases, int count, RealPowers* powers);
