#pragma once
// SoftwareExtended: the x87 unit's 80-bit extended format and arithmetic in
// integers, for processors without the unit. The same bits as the unit's
// long double (sign, 15-bit exponent biased by 16383, 64-bit significand
// with its integer bit), every operation rounded once to nearest even at
// 64 bits, and the unit's sticky flags, kept per thread:
//
// - invalid: inf - inf, 0 * inf, 0 / 0, inf / inf, any operation on a
//   signaling NaN or on an encoding the unit refuses (an unnormal: exponent
//   nonzero and integer bit clear; a pseudo-infinity or pseudo-NaN), an
//   ordered comparison (< <= > >=) with any NaN;
// - division by zero: a finite nonzero value (denormals too) over zero;
// - overflow: a rounded result beyond the largest finite value of the
//   format it goes to (extended, double, float), with inexact;
// - underflow: a tiny inexact result, tininess judged after rounding (a
//   result that rounds up to the smallest normal is not tiny);
// - inexact: any result that is not exact.
//
// NaNs as the unit gives them: an invalid operation yields the default NaN
// (sign 1, exponent 0x7FFF, significand 0xC000000000000000); a NaN operand
// comes through quieted, and of two NaNs the one with the larger
// significand does (compared as they stand, so a quiet NaN wins over a
// signaling one), the positive one when the significands are equal.
// Negation and Abs change the sign bit alone, NaNs included, and raise
// nothing.
//
// A value is held in its parts (software_extended_internal.h), the format's
// bits formed from them where asked for. The hot paths are inline: + - * /
// of two operands in the window of software_window.h (each in a file of
// its own, a product by a power of two the compiler knows among them), the
// loads of normal floats and doubles, the store of a normal value to a
// normal float, and the comparisons of normal values and of a zero with
// one. Everything else, zeros, infinities, NaNs, denormals, results out of
// range, goes to the general paths in software_extended.cpp.
#include <bit>
#include <concepts>
#include <cstdint>
#include <type_traits>

#include "console/number/software_extended_internal.h"
#include "console/number/software_product_in_window.h"
#include "console/number/software_quotient_in_window.h"
#include "console/number/software_scaled_in_window.h"
#include "console/number/software_sum_in_window.h"

namespace software_extended_internal {

constexpr int LeadingZeros(Wide value) {
  const std::uint64_t high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

// A float (23 fraction bits, 8 exponent bits) or double (52, 11) as the
// unit loads it: its bits in the extended format.

template <int kFractionBits, int kExponentBits, typename Bits>
constexpr Parts LoadNarrow(Bits bits) {
  constexpr int kNarrowBias = (1 << (kExponentBits - 1)) - 1;
  constexpr int kExponentMask = (1 << kExponentBits) - 1;
  const std::uint16_t sign = static_cast<std::uint16_t>((bits >> (kFractionBits + kExponentBits)) << 15);
  const int exponent = static_cast<int>((bits >> kFractionBits) & kExponentMask);
  if (static_cast<unsigned>(exponent - 1) < static_cast<unsigned>(kExponentMask - 1)) {
    // A normal value, the one the formulas load: the fraction right below
    // the integer bit, the exponent's own bits shifted out above it.
    return PartsOfBits(static_cast<std::uint16_t>(sign | (exponent - kNarrowBias + kBias)),
                       kIntegerBit | (static_cast<std::uint64_t>(bits) << (63 - kFractionBits)));
  }
  const std::uint64_t fraction = static_cast<std::uint64_t>(bits) & ((std::uint64_t{1} << kFractionBits) - 1);
  // The fraction's bits right below the integer bit.
  const std::uint64_t aligned = fraction << (63 - kFractionBits);
  if (exponent == kExponentMask) {
    if (fraction == 0) return PartsOfBits(static_cast<std::uint16_t>(sign | 0x7FFF), kIntegerBit);
    if ((aligned & kQuietBit) == 0) Raise(kSoftwareInvalid);
    return PartsOfBits(static_cast<std::uint16_t>(sign | 0x7FFF), kIntegerBit | kQuietBit | aligned);
  }
  if (fraction == 0) return PartsOfBits(sign, 0);
  // A denormal of the narrow format is a normal extended value.
  const int shift = std::countl_zero(aligned);
  return PartsOfBits(static_cast<std::uint16_t>(sign | (1 - kNarrowBias + kBias - shift)), aligned << shift);
}

}  // namespace software_extended_internal

class SoftwareExtended {
 public:
  // +0, as a long double that is value-initialised.
  constexpr SoftwareExtended() = default;

  // Every integer type converts exactly: 64 significand bits hold any of
  // them. Implicit, so that x * 5, 1 - x and x / 9 read as with long double.
  template <std::integral Integer>
  constexpr SoftwareExtended(Integer value) {  // NOLINT(google-explicit-constructor)
    bool negative = false;
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if constexpr (std::is_signed_v<Integer>) {
      negative = value < 0;
      if (negative) magnitude = 0 - magnitude;
    }
    if (magnitude == 0) return;
    const int shift = std::countl_zero(magnitude);
    parts_ = {magnitude << shift, static_cast<std::uint32_t>(software_extended_internal::kBias + 63 - shift), negative ? 1u : 0u};
  }

  // Exact, as the unit loads a float or a double; a signaling NaN is
  // quieted and raises invalid.
  constexpr SoftwareExtended(float value) {  // NOLINT(google-explicit-constructor)
    // A normal float, every Real a formula loads, here: its fraction right
    // below the integer bit (the exponent's bits shifted out above it),
    // its exponent rebiased; the rest as LoadNarrow gives it.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t exponent = (bits >> 23) & 0xFF;
    if (exponent - 1 < 254) {
      parts_ = {software_extended_internal::kIntegerBit | (static_cast<std::uint64_t>(bits) << 40),
                exponent + (software_extended_internal::kBias - 127), bits >> 31};
    } else {
      parts_ = software_extended_internal::LoadNarrow<23, 8>(bits);
    }
  }
  constexpr SoftwareExtended(double value)  // NOLINT(google-explicit-constructor)
      : SoftwareExtended(software_extended_internal::LoadNarrow<52, 11>(std::bit_cast<std::uint64_t>(value))) {}

  // The format's bits as they stand, any encoding.
  static constexpr SoftwareExtended FromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
    return SoftwareExtended(software_extended_internal::PartsOfBits(signAndExponent, significand));
  }
  // A value in the parts the fast paths form.
  static constexpr SoftwareExtended FromParts(software_extended_internal::Parts parts) { return SoftwareExtended(parts); }
  constexpr std::uint16_t SignAndExponent() const { return static_cast<std::uint16_t>((parts_.sign << 15) | parts_.exponent); }
  constexpr std::uint64_t Significand() const { return parts_.significand; }

  // Rounded to nearest even, with gradual underflow and overflow to
  // infinity; a NaN keeps its sign and the leading bits of its payload.
  explicit operator float() const {
    // A normal value whose float is normal and below the largest binade,
    // the store every formula ends in, here; the rest in
    // software_extended.cpp.
    constexpr unsigned kLeast = software_extended_internal::kBias - 126, kMost = software_extended_internal::kBias + 127;
    const std::uint64_t significand = parts_.significand;
    if (parts_.exponent - kLeast < kMost - kLeast) {
      // One place right, the bit shifted out kept as a sticky 1, so that
      // the rounding's addition cannot carry out of the word.
      const std::uint64_t halved = (significand >> 1) | (significand & 1);
      // 24 bits rounded to nearest even: 2^24 when the rounding carried.
      const std::uint64_t kept = (halved + 0x3FFFFFFFFFu + ((halved >> 39) & 1)) >> 39;
      software_extended_internal::RaiseInexactFor(significand & 0xFFFFFFFFFFu);
      // The integer bit, and a carry, add into the exponent field.
      const std::uint32_t bits = (parts_.sign << 31) + ((parts_.exponent - kLeast) << 23) + static_cast<std::uint32_t>(kept);
      return std::bit_cast<float>(bits);
    }
    return FloatOutOfTheNormalRange();
  }
  explicit operator double() const;

  // The whole part of a value from 0 to below 2^64 (truncated, as a cast
  // of a long double to std::uint64_t gives it). Anything else is not a
  // count: 0, with invalid.
  std::uint64_t ToCount() const;

  friend SoftwareExtended operator+(SoftwareExtended a, SoftwareExtended b) { return Add(a, b, 0); }
  friend SoftwareExtended operator-(SoftwareExtended a, SoftwareExtended b) { return Add(a, b, 1); }
  friend SoftwareExtended operator*(SoftwareExtended a, SoftwareExtended b) {
    using namespace software_extended_internal;
    if (InWindow(a.parts_, b.parts_)) {
      if (KnownPowerOfTwo(b.parts_)) return SoftwareExtended(ScaledInWindow(a.parts_, b.parts_));
      return SoftwareExtended(ProductInWindow(a.parts_, b.parts_));
    }
    return GeneralProduct(a, b);
  }
  friend SoftwareExtended operator/(SoftwareExtended a, SoftwareExtended b) {
    using namespace software_extended_internal;
    if (InWindow(a.parts_, b.parts_)) return SoftwareExtended(QuotientInWindow(a.parts_, b.parts_));
    return GeneralQuotient(a, b);
  }
  friend constexpr SoftwareExtended operator-(SoftwareExtended a) {
    a.parts_.sign ^= 1;
    return a;
  }
  friend constexpr SoftwareExtended operator+(SoftwareExtended a) { return a; }

  SoftwareExtended& operator+=(SoftwareExtended b) { return *this = *this + b; }
  SoftwareExtended& operator-=(SoftwareExtended b) { return *this = *this - b; }
  SoftwareExtended& operator*=(SoftwareExtended b) { return *this = *this * b; }
  SoftwareExtended& operator/=(SoftwareExtended b) { return *this = *this / b; }

  // == and != raise invalid only for a signaling NaN (or a refused
  // encoding); the ordered four for any NaN, as the unit's compiled
  // comparisons do. A NaN is unordered: only != holds.
  friend bool operator==(SoftwareExtended a, SoftwareExtended b) { return Compare(a, b, false) == kEqual; }
  friend bool operator!=(SoftwareExtended a, SoftwareExtended b) { return Compare(a, b, false) != kEqual; }
  friend bool operator<(SoftwareExtended a, SoftwareExtended b) { return Compare(a, b, true) == kLess; }
  friend bool operator>(SoftwareExtended a, SoftwareExtended b) { return Compare(a, b, true) == kGreater; }
  friend bool operator<=(SoftwareExtended a, SoftwareExtended b) {
    const int order = Compare(a, b, true);
    return order == kLess || order == kEqual;
  }
  friend bool operator>=(SoftwareExtended a, SoftwareExtended b) {
    const int order = Compare(a, b, true);
    return order == kGreater || order == kEqual;
  }

  // Each operation the general way, whatever the operands: what the fast
  // paths equal where they apply (and the test that holds them calls).
  static SoftwareExtended GeneralSum(SoftwareExtended a, SoftwareExtended b) { return AddGeneral(a, b, 0); }
  static SoftwareExtended GeneralDifference(SoftwareExtended a, SoftwareExtended b) { return AddGeneral(a, b, 1); }
  static SoftwareExtended GeneralProduct(SoftwareExtended a, SoftwareExtended b);
  static SoftwareExtended GeneralQuotient(SoftwareExtended a, SoftwareExtended b);
  // The order of a and b: kLess, kEqual, kGreater or kUnordered, with the
  // flags of an ordered comparison (signaling) or of == and !=.
  static constexpr int kLess = 0, kEqual = 1, kGreater = 2, kUnordered = 3;
  static int GeneralOrder(SoftwareExtended a, SoftwareExtended b, bool signaling) { return CompareEdge(a, b, signaling); }

 private:
  float FloatOutOfTheNormalRange() const;
  using Wide = software_extended_internal::Wide;

  explicit constexpr SoftwareExtended(software_extended_internal::Parts parts) : parts_(parts) {}

  // Both operands normal: exponent 1 to 0x7FFE, and so (not refused) the
  // integer bit set.
  static bool BothNormal(SoftwareExtended a, SoftwareExtended b) {
    return (a.parts_.exponent - 1 < 0x7FFEu) & (b.parts_.exponent - 1 < 0x7FFEu);
  }

  // Rounds sign * sig * 2^(exponent - bias - 127), sig's top bit set, to 64
  // bits; exponent is then the biased exponent of the result before any
  // carry.
  static SoftwareExtended Finish(unsigned sign, int exponent, Wide sig);
  static SoftwareExtended FinishEdge(unsigned sign, int exponent, Wide sig);
  // The sum, product and quotient of two finite nonzero magnitudes with
  // their integer bits set (exponents may lie below 1: denormals brought to
  // normal form).
  static SoftwareExtended AddNormalized(unsigned sa, int ea, std::uint64_t ma, unsigned sb, int eb, std::uint64_t mb);
  static SoftwareExtended MultiplyNormalized(unsigned sign, int ea, std::uint64_t ma, int eb, std::uint64_t mb);
  static SoftwareExtended DivideNormalized(unsigned sign, int ea, std::uint64_t ma, int eb, std::uint64_t mb);

  // flip is 1 for a subtraction: b's sign turned, not its NaN's.
  static SoftwareExtended Add(SoftwareExtended a, SoftwareExtended b, unsigned flip) {
    using namespace software_extended_internal;
    Parts sum;
    if (InWindow(a.parts_, b.parts_) &&
        SumInWindow(a.parts_, {b.parts_.significand, b.parts_.exponent, b.parts_.sign ^ flip}, sum)) {
      return SoftwareExtended(sum);
    }
    return AddGeneral(a, b, flip);
  }
  static SoftwareExtended AddGeneral(SoftwareExtended a, SoftwareExtended b, unsigned flip);
  static SoftwareExtended AddEdge(SoftwareExtended a, SoftwareExtended b, unsigned flip);
  static SoftwareExtended MultiplyEdge(SoftwareExtended a, SoftwareExtended b);
  static SoftwareExtended DivideEdge(SoftwareExtended a, SoftwareExtended b);
  // Two normal values in order of sign, then exponent and significand,
  // and a zero against a normal value; the rest out of line.
  static int Compare(SoftwareExtended a, SoftwareExtended b, bool signaling) {
    if (BothNormal(a, b)) {
      const unsigned sa = a.parts_.sign, sb = b.parts_.sign;
      if (sa != sb) return sa != 0 ? kLess : kGreater;
      const Wide ma = (static_cast<Wide>(a.parts_.exponent) << 64) | a.parts_.significand;
      const Wide mb = (static_cast<Wide>(b.parts_.exponent) << 64) | b.parts_.significand;
      if (ma == mb) return kEqual;
      return (ma < mb) != (sa != 0) ? kLess : kGreater;
    }
    // A zero against a normal value, as a converged solve's difference
    // meets its bound: the normal value's sign alone.
    if ((a.parts_.exponent | a.parts_.significand) == 0 && b.parts_.exponent - 1 < 0x7FFEu) {
      return b.parts_.sign != 0 ? kGreater : kLess;
    }
    return CompareEdge(a, b, signaling);
  }
  static int CompareEdge(SoftwareExtended a, SoftwareExtended b, bool signaling);

  software_extended_internal::Parts parts_ = {0, 0, 0};

  friend constexpr SoftwareExtended Abs(SoftwareExtended value);
};

// The sign bit cleared, whatever the value.
constexpr SoftwareExtended Abs(SoftwareExtended value) {
  value.parts_.sign = 0;
  return value;
}

// The largest whole number not above the value; -0 stays -0, a negative
// value above -1 gives -1, a NaN comes through quieted. Inexact is not
// raised.
SoftwareExtended Floor(SoftwareExtended value);

// The flags among `mask` raised since they were last cleared.
inline int SoftwareFlagsRaised(int mask) {
  using namespace software_extended_internal;
  return (tFlags | (tRoundedAway != 0 ? kSoftwareInexact : 0)) & mask;
}
inline void ClearSoftwareFlags(int mask) {
  using namespace software_extended_internal;
  tFlags &= ~mask;
  if ((mask & kSoftwareInexact) != 0) tRoundedAway = 0;
}
// Raises flags as an operation would (for code that detects a fault itself).
inline void RaiseSoftwareFlags(int mask) { software_extended_internal::tFlags |= mask & kSoftwareAllFlags; }
