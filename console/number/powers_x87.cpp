// The powers as the x87 unit forms them: 2^(n log2|x|) by its own
// logarithm and exponential instructions. Power equals the library's
// exp2l(n * log2l(|x|)), bits and flags (tests/console/number/power_library_test.cpp);
// PowersOfReals equals Power for every Real base and n = 2, 3, 4
// (tests/console/number/powers_of_reals_test.cpp, and every Real in tests/exhaustive),
// the logarithms of four bases kept on the unit's stack for their
// exponentials (bench/solver_bench.cpp pays for it).
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/number/real_arithmetic.h"

namespace {

// 2 to the n*log2|x| exactly as the library's exp2l and log2l form it on
// this unit: the same x87 instructions on the same operands, so the same
// bits and the same flags, without two calls and their checks of the
// argument. Only errno is not set where exp2l's wrapper sets it (on an
// infinite or zero result); nothing here reads errno.

// Within this of 1, fyl2xp1 on x - 1 keeps the low bits of log2 x that
// fyl2x would lose.
constexpr double kNearOne = 0.29;

// log2 of x > 0 (or an infinity), fyl2xp1 within kNearOne of 1; x - 1 is
// formed either way, as the library forms it, so its inexact flag is
// raised either way too.
inline Extended Log2(Extended x) {
  if (x != x) return x + x;
  const Extended nearOne = x - 1.0L;
  Extended result;
  if (std::fabs(nearOne) > static_cast<Extended>(kNearOne)) {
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

// Exp2's sequence for 2^(n log), with log at st(depth) of the x87 stack
// and left there, the result stored straight from the stack into `out`.
// For log the logarithm of a nonzero Real and |n| <= 100, n log is
// finite, 0 (a base of 1, or n = 0) or at least 2^-24 away from it, and
// 2^(n log) lies in the normal range, so that Exp2's tests would all let
// the sequence through (at 0 it gives 1 + 0 too). Above the log: x = n log,
// then its whole part w beside it, x - w, 2^(x-w) - 1, then 2^(x-w) scaled
// by w; three places at most. `multiple` and `out` are the operands' text.
#define TARVOLIN_EXP2_OF_MULTIPLE(depth, multiple, out) \
  "fld %%st(" #depth ")\n\t"                           \
  "fmuls " multiple "\n\t"                             \
  "fld %%st(0)\n\t"                                    \
  "frndint\n\t"                                        \
  "fxch %%st(1)\n\t"                                   \
  "fsub %%st(1), %%st\n\t"                             \
  "f2xm1\n\t"                                          \
  "fld1\n\t"                                           \
  "faddp\n\t"                                          \
  "fscale\n\t"                                         \
  "fstpt " out "\n\t"                                  \
  "fstp %%st(0)\n\t"

// 2^(n log) for a log of a nonzero Real, with |n| <= 100.
inline Extended Exp2OfMultiple(Extended log, float multiple) {
  Extended out;
  asm(TARVOLIN_EXP2_OF_MULTIPLE(0, "%[multiple]", "%[out]") "fstp %%st(0)"
      : [out] "=m"(out)
      : "t"(log), [multiple] "m"(multiple)
      : "st");
  return out;
}

}  // namespace

Extended Power(Extended base, int exponent) {
  if (base == 0.0L) return 0.0L;
  const Extended log = Log2(std::fabs(base));
  Extended magnitude;
  if (NonzeroRealMagnitude(base) && exponent >= -100 && exponent <= 100) {
    magnitude = Exp2OfMultiple(log, static_cast<float>(exponent));
  } else {
    magnitude = Exp2(static_cast<Extended>(exponent) * log);
  }
  return (base < 0.0L && (exponent % 2) != 0) ? -magnitude : magnitude;
}

namespace {

// The lanes' operands are addressed from three registers, the Reals, the
// log choices and the powers (48 bytes a lane), so that the sequence needs
// no more registers for four lanes than for one.
static_assert(sizeof(RealPowers) == 48 && offsetof(RealPowers, third) == 16 && offsetof(RealPowers, second) == 32);

// The logarithm of |base| for a nonzero finite Real base, pushed onto the
// x87 stack: Log2's choice between fyl2x on |x| and fyl2xp1 on |x| - 1,
// made beforehand (nearOne nonzero for the second).
#define TARVOLIN_LOG2_OF_REAL(i)      \
  "fld1\n\t"                          \
  "flds 4*" #i "(%[bases])\n\t"       \
  "fabs\n\t"                          \
  "cmpb $0, " #i "(%[nearOne])\n\t"   \
  "jne 1f\n\t"                        \
  "fyl2x\n\t"                         \
  "jmp 2f\n"                           \
  "1:\n\t"                            \
  "fsub %%st(1), %%st\n\t"            \
  "fyl2xp1\n"                          \
  "2:\n\t"

// The powers 4, 3 and 2 of lane i, its log at st(depth).
#define TARVOLIN_POWERS_OF_LANE(i, depth)                                       \
  TARVOLIN_EXP2_OF_MULTIPLE(depth, "0(%[multiples])", "48*" #i "(%[powers])")    \
  TARVOLIN_EXP2_OF_MULTIPLE(depth, "4(%[multiples])", "48*" #i "+16(%[powers])") \
  TARVOLIN_EXP2_OF_MULTIPLE(depth, "8(%[multiples])", "48*" #i "+32(%[powers])")

// What the sequence reads and writes, as whole arrays, for the compiler.
#define TARVOLIN_LANE_OPERANDS(count)                                                              \
  : "=m"(*reinterpret_cast<RealPowers(*)[count]>(powers))                                          \
  : [bases] "r"(bases), [nearOne] "r"(nearOne), [powers] "r"(powers), [multiples] "r"(kMultiples), \
    "m"(*reinterpret_cast<const Real(*)[count]>(bases)),                                           \
    "m"(*reinterpret_cast<const unsigned char(*)[count]>(nearOne)), "m"(kMultiples)                \
  : "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)", "cc"

constexpr float kMultiples[3] = {4, 3, 2};

// The powers of kCount (1 to 4) nonzero finite Reals in one sequence: the
// logarithms pushed in turn and kept on the stack (base i's at depth
// kCount - 1 - i once all are there, with at most three places above), then
// each base's three exponentials, then the logarithms popped. Nothing goes
// through memory but the Reals read and the powers stored.
template <int kCount>
void PowersOfNonzeroReals(const Real* bases, const unsigned char* nearOne, RealPowers* powers) {
  if constexpr (kCount == 4) {
    asm(TARVOLIN_LOG2_OF_REAL(0) TARVOLIN_LOG2_OF_REAL(1) TARVOLIN_LOG2_OF_REAL(2) TARVOLIN_LOG2_OF_REAL(3)
        TARVOLIN_POWERS_OF_LANE(0, 3) TARVOLIN_POWERS_OF_LANE(1, 2) TARVOLIN_POWERS_OF_LANE(2, 1)
        TARVOLIN_POWERS_OF_LANE(3, 0) "fstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)"
        TARVOLIN_LANE_OPERANDS(4));
  } else if constexpr (kCount == 3) {
    asm(TARVOLIN_LOG2_OF_REAL(0) TARVOLIN_LOG2_OF_REAL(1) TARVOLIN_LOG2_OF_REAL(2) TARVOLIN_POWERS_OF_LANE(0, 2)
        TARVOLIN_POWERS_OF_LANE(1, 1) TARVOLIN_POWERS_OF_LANE(2, 0) "fstp %%st(0)\n\tfstp %%st(0)\n\tfstp %%st(0)"
        TARVOLIN_LANE_OPERANDS(3));
  } else if constexpr (kCount == 2) {
    asm(TARVOLIN_LOG2_OF_REAL(0) TARVOLIN_LOG2_OF_REAL(1) TARVOLIN_POWERS_OF_LANE(0, 1) TARVOLIN_POWERS_OF_LANE(1, 0)
        "fstp %%st(0)\n\tfstp %%st(0)"
        TARVOLIN_LANE_OPERANDS(2));
  } else {
    static_assert(kCount == 1);
    asm(TARVOLIN_LOG2_OF_REAL(0) TARVOLIN_POWERS_OF_LANE(0, 0) "fstp %%st(0)"
        TARVOLIN_LANE_OPERANDS(1));
  }
}

#undef TARVOLIN_LOG2_OF_REAL
#undef TARVOLIN_POWERS_OF_LANE
#undef TARVOLIN_LANE_OPERANDS
#undef TARVOLIN_EXP2_OF_MULTIPLE

bool NonzeroFiniteReal(Real value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & 0x7FFFFFFFu;
  return bits != 0 && bits < 0x7F800000u;
}

// Log2's test, |x| - 1 within kNearOne, on a Real: |x| - 1 is exact in
// double as in the extended format for every |x| from 2^-29 to 2^29, and
// beyond them it is further than kNearOne from 0 in both, so the choice is
// the same.
unsigned char NearOne(Real value) {
  return std::fabs(static_cast<double>(std::fabs(value)) - 1.0) > kNearOne ? 0 : 1;
}

}  // namespace

void PowersOfReals(const Real* bases, int count, RealPowers* powers) {
  for (int first = 0; first < count; first += 4) {
    const int inGroup = count - first < 4 ? count - first : 4;
    const Real* group = bases + first;
    RealPowers* out = powers + first;
    bool allNonzero = true;
    unsigned char nearOne[4];
    for (int i = 0; i < inGroup; ++i) {
      allNonzero = allNonzero && NonzeroFiniteReal(group[i]);
      nearOne[i] = NearOne(group[i]);
    }
    if (allNonzero) {
      switch (inGroup) {
        case 4: PowersOfNonzeroReals<4>(group, nearOne, out); break;
        case 3: PowersOfNonzeroReals<3>(group, nearOne, out); break;
        case 2: PowersOfNonzeroReals<2>(group, nearOne, out); break;
        default: PowersOfNonzeroReals<1>(group, nearOne, out); break;
      }
    } else {
      // Zero, infinities and NaNs one at a time, the way Power forms them.
      for (int i = 0; i < inGroup; ++i) {
        if (NonzeroFiniteReal(group[i]))
          PowersOfNonzeroReals<1>(group + i, nearOne + i, out + i);
        else
          out[i] = {Power(Load(group[i]), 4), Power(Load(group[i]), 3), Power(Load(group[i]), 2)};
      }
    }
    // Only the cube changes sign with its base.
    for (int i = 0; i < inGroup; ++i)
      if (std::signbit(group[i]) && NonzeroFiniteReal(group[i])) out[i].third = -out[i].third;
  }
}
