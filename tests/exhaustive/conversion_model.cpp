#include "conversion_model.h"

#include <algorithm>
#include <cassert>

#include "big_unsigned.h"

namespace {

constexpr int kLowestExponent = -346;
constexpr int kHighestExponent = 314;

constexpr std::uint32_t TenTo(int n) {
  std::uint32_t power = 1;
  for (int i = 0; i < n; ++i) power *= 10;
  return power;
}

int BitLength(Unsigned128 x) {
  int length = 0;
  for (; x != 0; x >>= 1) ++length;
  return length;
}

// A binary value sig * 2^exp, plus "a little more" when sticky: the exact
// value lies strictly between sig and sig + 1 units of 2^exp.
struct Binary {
  Unsigned128 sig = 0;
  int exp = 0;
  bool sticky = false;
};

// Rounds to `precision` significant bits, nearest even, with the last bit
// no lower than 2^minLast (the subnormal floor). The result is exact: its
// sig may reach 2^precision after a carry.
Binary RoundToPrecision(const Binary& x, int precision, int minLast) {
  Binary result;
  if (x.sig == 0) return result;
  const int top = BitLength(x.sig) - 1 + x.exp;
  const int last = std::max(top - (precision - 1), minLast);
  const int shift = last - x.exp;
  // A sticky rest is known only to lie below one unit of the input's last
  // bit, so that bit must be dropped for the rounding to be decided.
  assert(shift > 0 || !x.sticky);
  result.exp = last;
  if (shift <= 0) {
    result.sig = x.sig << -shift;  // nothing dropped
    return result;
  }
  if (shift > 128) return result;  // below half the last unit: zero
  Unsigned128 kept, rest, half;
  if (shift == 128) {
    kept = 0;
    rest = x.sig;
    half = Unsigned128{1} << 127;
  } else {
    kept = x.sig >> shift;
    rest = x.sig & ((Unsigned128{1} << shift) - 1);
    half = Unsigned128{1} << (shift - 1);
  }
  const bool up = rest > half || (rest == half && (x.sticky || (kept & 1) != 0));
  result.sig = kept + (up ? 1 : 0);
  return result;
}

// Whether x >= bound, for a bound boundSig * 2^boundExp.
bool AtLeast(const Binary& x, Unsigned128 boundSig, int boundExp) {
  if (x.sig == 0) return false;
  const int xTop = BitLength(x.sig) - 1 + x.exp;
  const int boundTop = BitLength(boundSig) - 1 + boundExp;
  if (xTop != boundTop) return xTop > boundTop;
  const Unsigned128 xAligned = x.sig << (128 - BitLength(x.sig));
  const Unsigned128 boundAligned = boundSig << (128 - BitLength(boundSig));
  if (xAligned != boundAligned) return xAligned > boundAligned;
  return true;  // equal, or just above with sticky
}

// The largest double plus half its last unit: (2^54 - 1) * 2^970.
constexpr Unsigned128 kDoubleBoundSig = (Unsigned128{1} << 54) - 1;
constexpr int kDoubleBoundExp = 970;
// The same for single: (2^25 - 1) * 2^103.
constexpr Unsigned128 kSingleBoundSig = (Unsigned128{1} << 25) - 1;
constexpr int kSingleBoundExp = 103;

std::uint32_t SingleBits(const Binary& rounded, bool negative) {
  const std::uint32_t sign = negative ? 0x80000000u : 0u;
  if (rounded.sig == 0) return sign;  // an underflow to zero keeps the sign
  Unsigned128 sig = rounded.sig;
  int exp = rounded.exp;
  while (sig >= (Unsigned128{1} << 24)) {  // a carry to 2^24
    sig >>= 1;
    ++exp;
  }
  if (sig < (Unsigned128{1} << 23)) return sign | static_cast<std::uint32_t>(sig);  // subnormal, exp is -149
  const auto biased = static_cast<std::uint32_t>(exp + 150);
  return sign | (biased << 23) | (static_cast<std::uint32_t>(sig) & 0x7FFFFFu);
}

// Steps 3 to 5 from a binary value: overflow test, double, overflow test,
// single, sign.
ModelResult Finish(const Binary& value, bool negative) {
  ModelResult result;
  if (AtLeast(value, kDoubleBoundSig, kDoubleBoundExp)) {
    result.overflow = true;
    return result;
  }
  const Binary asDouble = RoundToPrecision(value, 53, -1074);
  if (AtLeast(asDouble, kSingleBoundSig, kSingleBoundExp)) {
    result.overflow = true;
    return result;
  }
  result.bits = SingleBits(RoundToPrecision(asDouble, 24, -149), negative);
  return result;
}

// A big integer times 2^exp as a Binary with 128 bits kept and a sticky rest.
Binary FromBig(const BigUnsigned& x, int exp) {
  Binary result;
  const int length = x.BitLength();
  const int from = std::max(length - 128, 0);
  result.sig = x.Bits128(from);
  result.exp = exp + from;
  result.sticky = x.AnyBitBelow(from);
  return result;
}

// x / y as a Binary, at least 68 significant bits, sticky when inexact.
Binary Quotient(BigUnsigned x, const BigUnsigned& y) {
  const int shift = std::max(y.BitLength() - x.BitLength() + 68, 0);
  x.ShiftLeft(shift);
  Binary result;
  result.sig = Divide(x, y, result.sticky);
  result.exp = -shift;
  return result;
}

struct StoredPowers {
  ExtendedValue positive[3][7];
  ExtendedValue reciprocal[3][7];
  StoredPowers() {
    for (int weight = 0, step = 1; weight < 3; ++weight, step *= 8) {
      for (int digit = 1; digit <= 7; ++digit) {
        if (weight == 2 && digit > 5) continue;
        positive[weight][digit - 1] = NearestExtendedPowerOfTen(digit * step);
        reciprocal[weight][digit - 1] = NearestExtendedPowerOfTen(-digit * step);
      }
    }
  }
};

const StoredPowers& Powers() {
  static const StoredPowers powers;
  return powers;
}

}  // namespace

ExtendedValue NearestExtendedPowerOfTen(int power) {
  const BigUnsigned exact = BigUnsigned::PowerOfTen(power < 0 ? -power : power);
  const Binary value = power < 0 ? Quotient(BigUnsigned(1), exact) : FromBig(exact, 0);
  // The extended range reaches far beyond 10^+-320: no subnormal floor.
  Binary rounded = RoundToPrecision(value, 64, -100000);
  if (rounded.sig >> 64 != 0) {  // a carry to 2^64
    rounded.sig >>= 1;
    ++rounded.exp;
  }
  return {static_cast<std::uint64_t>(rounded.sig), rounded.exp};
}

ModelResult SequenceModel(std::uint64_t digits, int exponent, bool negative) {
  if (digits == 0) return {};  // +0 whatever the sign
  exponent = std::clamp(exponent, kLowestExponent, kHighestExponent);
  const StoredPowers& powers = Powers();
  const bool reciprocal = exponent < 0;
  unsigned magnitude = static_cast<unsigned>(reciprocal ? -exponent : exponent);

  // M has at most 64 bits: exact as an extended value.
  Binary value;
  value.sig = digits;
  for (int weight = 0; weight < 3; ++weight, magnitude >>= 3) {
    const unsigned digit = magnitude & 7u;
    if (digit == 0) continue;
    const ExtendedValue& power = (reciprocal ? powers.reciprocal : powers.positive)[weight][digit - 1];
    // Both factors have at most 64 bits, so the product is exact in 128.
    Binary product;
    product.sig = value.sig * power.significand;
    product.exp = value.exp + power.exponent;
    value = RoundToPrecision(product, 64, -100000);
    if (value.sig >> 64 != 0) {  // a carry to 2^64, exactly
      value.sig >>= 1;
      ++value.exp;
    }
  }
  return Finish(value, negative);
}

ModelResult ExactModel(std::uint64_t digits, int exponent, bool negative) {
  if (digits == 0) return {};
  exponent = std::clamp(exponent, kLowestExponent, kHighestExponent);
  BigUnsigned value(digits);
  if (exponent < 0) return Finish(Quotient(value, BigUnsigned::PowerOfTen(-exponent)), negative);
  for (int left = exponent; left > 0; left -= 9) value.MultiplySmall(TenTo(std::min(left, 9)));
  return Finish(FromBig(value, 0), negative);
}
