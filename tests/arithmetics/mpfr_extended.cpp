#include "mpfr_extended.h"

#include <bit>
#include <cmath>
#include <cstdint>

// mpfr.h declares its intmax_t functions once <cstdint> is in.
#include <mpfr.h>

namespace {

constexpr int kBias = 16383;
constexpr std::uint64_t kIntegerBit = 0x8000000000000000u;
constexpr int kInvalid = 0x01, kDivisionByZero = 0x04, kOverflow = 0x08, kInexact = 0x20;

// MPFR writes a value as 0.1f * 2^e. The least subnormal, 2^-16445, is
// 0.1 * 2^-16444; the largest finite value lies below 2^16384 = 0.1 * 2^16385.
constexpr mpfr_exp_t kLeastExponent = -16444, kMostExponent = 16384;

// This thread's working values, at precision 64, and its exponent range.
class Registers {
 public:
  Registers() {
    mpfr_inits2(64, a, b, result, nullptr);
  }
  ~Registers() { mpfr_clears(a, b, result, nullptr); }
  Registers(const Registers&) = delete;
  Registers& operator=(const Registers&) = delete;

  mpfr_t a, b, result;
};

Registers& ThisThread() {
  thread_local Registers registers;
  // Set on every call: a caller may have changed them in between.
  mpfr_set_emin(kLeastExponent);
  mpfr_set_emax(kMostExponent);
  return registers;
}

// The exact value of an IEEE encoding.
void SetExtended(mpfr_t x, ExtendedBits value) {
  const bool negative = (value.signAndExponent & 0x8000u) != 0;
  const int exponent = value.signAndExponent & 0x7FFF;
  if (exponent == 0x7FFF) {
    if (value.significand == kIntegerBit) {
      mpfr_set_inf(x, negative ? -1 : 1);
    } else {
      mpfr_set_nan(x);
    }
    return;
  }
  if (value.significand == 0) {
    mpfr_set_zero(x, negative ? -1 : 1);
    return;
  }
  // significand * 2^(exponent - bias - 63), a subnormal's exponent taken as 1.
  const long scale = static_cast<long>(exponent == 0 ? 1 : exponent) - kBias - 63;
  mpfr_set_uj_2exp(x, static_cast<std::uintmax_t>(value.significand), scale, MPFR_RNDN);
  if (negative) mpfr_neg(x, x, MPFR_RNDN);
}

// The encoding of a value MPFR rounded to 64 bits within the range.
OracleOutcome ExtendedOutcome(mpfr_srcptr x) {
  OracleOutcome outcome;
  const std::uint16_t sign = mpfr_signbit(x) != 0 ? 0x8000 : 0;
  if (mpfr_nan_p(x)) {
    outcome.nan = true;
    return outcome;
  }
  if (mpfr_inf_p(x)) {
    outcome.signAndExponent = static_cast<std::uint16_t>(sign | 0x7FFF);
    outcome.bits = kIntegerBit;
    return outcome;
  }
  outcome.signAndExponent = sign;
  if (mpfr_zero_p(x)) return outcome;
  // x = 0.1f * 2^e: the 64 bits of the significand as an integer m, with
  // x = m * 2^(e - 64), and the biased exponent of 1.f * 2^(e - 1).
  const mpfr_exp_t e = mpfr_get_exp(x);
  mpfr_t m;
  mpfr_init2(m, 64);
  mpfr_abs(m, x, MPFR_RNDN);
  mpfr_set_exp(m, 64);
  const std::uint64_t significand = mpfr_get_uj(m, MPFR_RNDN);
  mpfr_clear(m);
  const long biased = static_cast<long>(e) - 1 + kBias;
  if (biased >= 1) {
    outcome.signAndExponent = static_cast<std::uint16_t>(sign | biased);
    outcome.bits = significand;
  } else {
    // A subnormal: exponent 0, the significand shifted to the scale of 1.
    outcome.bits = significand >> (1 - biased);
  }
  return outcome;
}

OracleOutcome Finish(mpfr_ptr x, int ternary, bool nanOperand) {
  ternary = mpfr_subnormalize(x, ternary, MPFR_RNDN);
  OracleOutcome outcome = ExtendedOutcome(x);
  if (outcome.nan && !nanOperand) outcome.flags |= kInvalid;
  if (mpfr_divby0_p()) outcome.flags |= kDivisionByZero;
  if (mpfr_overflow_p()) outcome.flags |= kOverflow;
  if (ternary != 0) outcome.flags |= kInexact;
  return outcome;
}

// A float's or double's bits as the rounding to it gives them, and its
// flags: overflow where a finite value became an infinity, inexact where
// the result is not the value.
template <typename Narrow>
OracleOutcome NarrowOutcome(Narrow rounded, mpfr_srcptr exact) {
  OracleOutcome outcome;
  if (std::isnan(rounded)) {
    outcome.nan = true;
    return outcome;
  }
  if constexpr (sizeof(Narrow) == 4) {
    outcome.bits = std::bit_cast<std::uint32_t>(rounded);
  } else {
    outcome.bits = std::bit_cast<std::uint64_t>(rounded);
  }
  if (std::isinf(rounded) && !mpfr_inf_p(exact)) outcome.flags |= kOverflow | kInexact;
  if (!std::isinf(rounded)) {
    mpfr_t back;
    mpfr_init2(back, 64);
    if constexpr (sizeof(Narrow) == 4) {
      mpfr_set_flt(back, rounded, MPFR_RNDN);
    } else {
      mpfr_set_d(back, rounded, MPFR_RNDN);
    }
    if (!mpfr_equal_p(back, exact)) outcome.flags |= kInexact;
    mpfr_clear(back);
  }
  return outcome;
}

}  // namespace

bool IsIeeeEncoding(ExtendedBits value) {
  const int exponent = value.signAndExponent & 0x7FFF;
  const bool integerBit = (value.significand & kIntegerBit) != 0;
  return exponent == 0 ? !integerBit : integerBit;
}

OracleOutcome OracleArithmetic(OracleOperation operation, ExtendedBits a, ExtendedBits b) {
  Registers& r = ThisThread();
  SetExtended(r.a, a);
  SetExtended(r.b, b);
  const bool nanOperand = mpfr_nan_p(r.a) || mpfr_nan_p(r.b);
  mpfr_clear_flags();
  int ternary = 0;
  switch (operation) {
    case OracleOperation::kAdd: ternary = mpfr_add(r.result, r.a, r.b, MPFR_RNDN); break;
    case OracleOperation::kSubtract: ternary = mpfr_sub(r.result, r.a, r.b, MPFR_RNDN); break;
    case OracleOperation::kMultiply: ternary = mpfr_mul(r.result, r.a, r.b, MPFR_RNDN); break;
    case OracleOperation::kDivide: ternary = mpfr_div(r.result, r.a, r.b, MPFR_RNDN); break;
  }
  return Finish(r.result, ternary, nanOperand);
}

OracleOutcome OracleFromFloat(float value) {
  Registers& r = ThisThread();
  mpfr_clear_flags();
  const int ternary = mpfr_set_flt(r.result, value, MPFR_RNDN);
  return Finish(r.result, ternary, std::isnan(value));
}

OracleOutcome OracleFromDouble(double value) {
  Registers& r = ThisThread();
  mpfr_clear_flags();
  const int ternary = mpfr_set_d(r.result, value, MPFR_RNDN);
  return Finish(r.result, ternary, std::isnan(value));
}

OracleOutcome OracleToFloat(ExtendedBits value) {
  Registers& r = ThisThread();
  SetExtended(r.a, value);
  return NarrowOutcome(mpfr_get_flt(r.a, MPFR_RNDN), r.a);
}

OracleOutcome OracleToDouble(ExtendedBits value) {
  Registers& r = ThisThread();
  SetExtended(r.a, value);
  return NarrowOutcome(mpfr_get_d(r.a, MPFR_RNDN), r.a);
}

OracleOutcome OraclePower(float base, int n) {
  Registers& r = ThisThread();
  mpfr_set_flt(r.a, base, MPFR_RNDN);
  mpfr_clear_flags();
  const int ternary = mpfr_pow_ui(r.result, r.a, static_cast<unsigned long>(n), MPFR_RNDN);
  return Finish(r.result, ternary, false);
}

bool OracleIsThreadSafe() { return mpfr_buildopt_tls_p() != 0; }
