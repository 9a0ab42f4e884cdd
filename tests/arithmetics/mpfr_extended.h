#pragma once
// MPFR as the extended format: precision 64, the exponent range of the
// x87's 80-bit format (emin and emax set per thread) with its subnormals
// emulated by mpfr_subnormalize, round to nearest even. An independent
// oracle for SoftwareExtended: each operation is MPFR's correctly rounded
// one, and the flags are those IEEE 754 defines the same way for every
// binary format:
//
// - invalid: the result is a NaN and no operand was one (MPFR's NaN flag
//   is raised for NaN operands too, where IEEE raises invalid only for a
//   signaling NaN, a distinction MPFR does not keep);
// - division by zero: a finite nonzero dividend over zero;
// - overflow: the result rounded with an unbounded exponent lies beyond
//   the largest finite value of the destination;
// - inexact: the result is not the exact one.
//
// Underflow is left out: the x87 (and so SoftwareExtended) judges tininess
// in its own way, and MPFR's underflow flag is about its own emin, here
// the least subnormal. So are NaN payloads (which NaN comes through, and
// the sign of the default NaN), the x87's encodings that IEEE has no
// values for (unnormals, pseudo-denormals, pseudo-infinities, pseudo-NaNs)
// and a signaling NaN's invalid on a load: those are the x87's rules, held
// by the comparison with the unit itself.
#include <cstdint>

#include "console/number/extended_bits.h"

// The flags the oracle defines, as SoftwareExtended numbers them.
inline constexpr int kOracleFlags = 0x01 | 0x04 | 0x08 | 0x20;  // invalid, division by zero, overflow, inexact

struct OracleOutcome {
  bool nan = false;      // the result is a NaN (bits then say nothing)
  std::uint64_t bits = 0;  // a float's or double's bits, or the significand
  std::uint16_t signAndExponent = 0;
  int flags = 0;  // among kOracleFlags; invalid only where no operand is a NaN
};

enum class OracleOperation { kAdd, kSubtract, kMultiply, kDivide };

// A value IEEE 754 knows: zero, subnormal, normal, infinity or NaN as the
// extended format encodes each (the integer bit set exactly where the
// exponent is not 0).
bool IsIeeeEncoding(ExtendedBits value);

// Each call sets this thread's exponent range for the extended format; the
// operands must be IEEE encodings.
OracleOutcome OracleArithmetic(OracleOperation operation, ExtendedBits a, ExtendedBits b);
OracleOutcome OracleFromFloat(float value);
OracleOutcome OracleFromDouble(double value);
OracleOutcome OracleToFloat(ExtendedBits value);
OracleOutcome OracleToDouble(ExtendedBits value);
// base^n, n = 2, 3, 4, for a finite nonzero base.
OracleOutcome OraclePower(float base, int n);

// Whether this MPFR keeps its exponent range and flags per thread.
bool OracleIsThreadSafe();
