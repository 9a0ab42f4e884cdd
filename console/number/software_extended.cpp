// The general paths of SoftwareExtended: every operand and result the
// inline fast paths leave, zeros, infinities, NaNs, refused encodings,
// denormals, results beyond the normal range, the conversions to float and
// double, Floor and the comparisons.
#include "console/number/software_extended.h"

#include <utility>

namespace {

using software_extended_internal::kBias;
using software_extended_internal::kIntegerBit;
using software_extended_internal::kQuietBit;
using software_extended_internal::LeadingZeros;
using software_extended_internal::Raise;
using software_extended_internal::Wide;

enum class Kind { kZero, kFinite, kInfinite, kNaN, kRefused };

// What the unit makes of an encoding. An exponent of 0 holds denormals and
// pseudo-denormals (integer bit set), both worth significand * 2^(1 - bias
// - 63); the unit takes both. Any other exponent without the integer bit
// (unnormals, pseudo-infinities, pseudo-NaNs) it refuses.
Kind KindOf(SoftwareExtended value) {
  const unsigned exponent = value.SignAndExponent() & 0x7FFFu;
  const std::uint64_t significand = value.Significand();
  if (exponent == 0) return significand == 0 ? Kind::kZero : Kind::kFinite;
  if ((significand & kIntegerBit) == 0) return Kind::kRefused;
  if (exponent == 0x7FFF) return (significand << 1) == 0 ? Kind::kInfinite : Kind::kNaN;
  return Kind::kFinite;
}

unsigned SignOf(SoftwareExtended value) { return value.SignAndExponent() >> 15; }
bool IsSignaling(SoftwareExtended nan) { return (nan.Significand() & kQuietBit) == 0; }

// A finite nonzero value as sign * significand * 2^(exponent - bias - 63)
// with the significand's top bit set; a denormal's exponent goes below 1.
struct Normalized {
  unsigned sign;
  int exponent;
  std::uint64_t significand;
};

Normalized Normalize(SoftwareExtended value) {
  const int exponent = value.SignAndExponent() & 0x7FFF;
  const std::uint64_t significand = value.Significand();
  if (exponent != 0) return {SignOf(value), exponent, significand};
  const int shift = std::countl_zero(significand);
  return {SignOf(value), 1 - shift, significand << shift};
}

constexpr SoftwareExtended kDefaultNaN = SoftwareExtended::FromBits(0xFFFF, 0xC000000000000000u);

SoftwareExtended Infinity(unsigned sign) {
  return SoftwareExtended::FromBits(static_cast<std::uint16_t>((sign << 15) | 0x7FFF), kIntegerBit);
}
SoftwareExtended Zero(unsigned sign) { return SoftwareExtended::FromBits(static_cast<std::uint16_t>(sign << 15), 0); }

SoftwareExtended Invalid() {
  Raise(kSoftwareInvalid);
  return kDefaultNaN;
}

// At least one operand a NaN, neither refused.
SoftwareExtended PropagateNaN(SoftwareExtended a, Kind ka, SoftwareExtended b, Kind kb) {
  const bool aNaN = ka == Kind::kNaN, bNaN = kb == Kind::kNaN;
  if ((aNaN && IsSignaling(a)) || (bNaN && IsSignaling(b))) Raise(kSoftwareInvalid);
  SoftwareExtended chosen = aNaN ? a : b;
  if (aNaN && bNaN) {
    if (b.Significand() > a.Significand()) {
      chosen = b;
    } else if (b.Significand() == a.Significand()) {
      chosen = SoftwareExtended::FromBits(static_cast<std::uint16_t>(a.SignAndExponent() & b.SignAndExponent()), a.Significand());
    }
  }
  return SoftwareExtended::FromBits(chosen.SignAndExponent(), chosen.Significand() | kQuietBit);
}

// Rounds a finite nonzero extended value to a format of kPrecision bits
// (the integer bit among them) whose normal exponents run from 1 - kMaxExponent
// to kMaxExponent; the bits of the result, sign aside.
template <typename Bits, int kPrecision, int kMaxExponent>
Bits RoundToNarrow(const Normalized& value) {
  constexpr int kMinExponent = 1 - kMaxExponent;
  constexpr Bits kInfinityBits = static_cast<Bits>(2 * kMaxExponent + 1) << (kPrecision - 1);
  // The exponent of the leading bit: the value lies in [2^e, 2^(e+1)).
  const int exponent = value.exponent - kBias;
  const std::uint64_t significand = value.significand;
  // Below the normal range the last kept bit stays at 2^(kMinExponent -
  // kPrecision + 1): fewer bits kept.
  int drop = 64 - kPrecision;
  if (exponent < kMinExponent) drop += kMinExponent - exponent;
  std::uint64_t kept, half, rest;
  if (drop < 64) {
    kept = significand >> drop;
    const std::uint64_t dropped = significand << (64 - drop);
    half = dropped >> 63;
    rest = (dropped << 1) != 0;
  } else {
    kept = 0;
    half = drop == 64 ? significand >> 63 : 0;
    rest = drop == 64 ? (significand << 1) != 0 : 1;
  }
  kept += half & (rest | (kept & 1));
  if (half | rest) {
    // Tiny after rounding: below the smallest normal even when rounded
    // to kPrecision bits with no bound on the exponent.
    const bool roundsToNormal =
        exponent == kMinExponent - 1 && (significand >> (63 - kPrecision)) == (std::uint64_t{1} << (kPrecision + 1)) - 1;
    const bool tiny = exponent < kMinExponent && !roundsToNormal;
    Raise(kSoftwareInexact | (tiny ? kSoftwareUnderflow : 0));
  }
  if (exponent < kMinExponent) {
    // The exponent field is 0, or 1 where the rounding carried into the
    // integer bit: kept holds both.
    return static_cast<Bits>(kept);
  }
  int biased = exponent + kMaxExponent;
  if (kept >> kPrecision) {
    kept >>= 1;
    ++biased;
  }
  if (biased >= 2 * kMaxExponent + 1) {
    Raise(kSoftwareOverflow | kSoftwareInexact);
    return kInfinityBits;
  }
  return (static_cast<Bits>(biased) << (kPrecision - 1)) | (static_cast<Bits>(kept) & ((Bits{1} << (kPrecision - 1)) - 1));
}

// To float (24 bits, exponent 8 bits) or double (53, 11).
template <typename Bits, int kPrecision, int kExponentBits>
Bits Narrow(SoftwareExtended value) {
  constexpr int kMaxExponent = (1 << (kExponentBits - 1)) - 1;
  constexpr int kTotalBits = kPrecision + kExponentBits;
  constexpr Bits kInfinityBits = ((Bits{1} << kExponentBits) - 1) << (kPrecision - 1);
  constexpr Bits kQuietNaN = kInfinityBits | (Bits{1} << (kPrecision - 2));
  const Bits sign = static_cast<Bits>(SignOf(value)) << (kTotalBits - 1);
  switch (KindOf(value)) {
    case Kind::kZero: return sign;
    case Kind::kInfinite: return sign | kInfinityBits;
    case Kind::kRefused: Raise(kSoftwareInvalid); return (Bits{1} << (kTotalBits - 1)) | kQuietNaN;
    case Kind::kNaN: {
      if (IsSignaling(value)) Raise(kSoftwareInvalid);
      // The payload's leading bits, below the quiet bit.
      constexpr int kPayloadBits = kPrecision - 2;
      const Bits payload = static_cast<Bits>((value.Significand() >> (62 - kPayloadBits)) & ((std::uint64_t{1} << kPayloadBits) - 1));
      return sign | kQuietNaN | payload;
    }
    case Kind::kFinite: break;
  }
  return sign | RoundToNarrow<Bits, kPrecision, kMaxExponent>(Normalize(value));
}

}  // namespace

SoftwareExtended SoftwareExtended::Finish(unsigned sign, int exponent, Wide sig) {
  if (static_cast<unsigned>(exponent - 1) < 0x7FFDu) {
    const std::uint64_t high = static_cast<std::uint64_t>(sig >> 64), low = static_cast<std::uint64_t>(sig);
    const std::uint64_t up = (low >> 63) & (static_cast<std::uint64_t>((low << 1) != 0) | (high & 1));
    std::uint64_t significand = high + up;
    // A carry out of the top: the next power of two.
    const unsigned carry = significand == 0;
    significand |= static_cast<std::uint64_t>(carry) << 63;
    Raise(low != 0 ? kSoftwareInexact : 0);
    return FromBits(static_cast<std::uint16_t>((sign << 15) | static_cast<unsigned>(exponent + static_cast<int>(carry))),
                    significand);
  }
  return FinishEdge(sign, exponent, sig);
}

SoftwareExtended SoftwareExtended::AddNormalized(unsigned sa, int ea, std::uint64_t ma, unsigned sb, int eb, std::uint64_t mb) {
  if (ea < eb) {
    std::swap(sa, sb);
    std::swap(ea, eb);
    std::swap(ma, mb);
  }
  // Top bit at 126, room for the carry of a sum. Bits shifted out below
  // leave a sticky 1 in bit 0, far below the rounding position, so that
  // the value is never taken for a tie it is not.
  const unsigned distance = static_cast<unsigned>(ea - eb) < 127u ? static_cast<unsigned>(ea - eb) : 127u;
  const Wide wa = static_cast<Wide>(ma) << 63;
  Wide wb = (static_cast<Wide>(mb) << 63) >> distance;
  // The shift drops the low distance - 63 bits of mb, none below 64.
  wb |= static_cast<Wide>((distance >= 64) & ((mb << ((127 - distance) & 63)) != 0));
  if (sa == sb) {
    // A sum's top bit is at 127 or 126.
    const Wide sum = wa + wb;
    const int shift = 1 - static_cast<int>(sum >> 127);
    return Finish(sa, ea + 1 - shift, sum << shift);
  }
  Wide sum;
  unsigned sign = sa;
  if (wa >= wb) {
    sum = wa - wb;
    // Exact cancellation: +0, as in round to nearest.
    if (sum == 0) return SoftwareExtended();
  } else {
    sum = wb - wa;
    sign = sb;
  }
  const int shift = LeadingZeros(sum);
  return Finish(sign, ea + 1 - shift, sum << shift);
}

SoftwareExtended SoftwareExtended::MultiplyNormalized(unsigned sign, int ea, std::uint64_t ma, int eb, std::uint64_t mb) {
  const Wide product = static_cast<Wide>(ma) * mb;
  // The product of two significands with their top bits set has its top
  // bit at 127 or 126.
  const int shift = 1 - static_cast<int>(product >> 127);
  return Finish(sign, ea + eb - kBias + 1 - shift, product << shift);
}

SoftwareExtended SoftwareExtended::DivideNormalized(unsigned sign, int ea, std::uint64_t ma, int eb, std::uint64_t mb) {
  // ma * 2^64 / mb, of 64 or 65 bits: the leading 1 of a dividend not
  // below the divisor first, so that the 128-by-64 division below has a
  // quotient within 64 bits.
  const std::uint64_t lead = ma >= mb;
  const std::uint64_t rest = ma - (lead != 0 ? mb : 0);
  const std::uint64_t quotient = static_cast<std::uint64_t>((static_cast<Wide>(rest) << 64) / mb);
  const std::uint64_t remainder = 0 - quotient * mb;  // below mb; the dividend's low half is 0
  // One more quotient bit: whether twice the remainder reaches mb. It
  // never equals mb (that would make mb a multiple of 2^65), so what is
  // left after that bit is nonzero exactly when the remainder is.
  const std::uint64_t next = remainder >= mb - remainder;
  const Wide full = (((static_cast<Wide>(lead) << 64) | quotient) << 1) | next;
  Wide sig = (full << 62) | static_cast<Wide>(remainder != 0);
  const int shift = 1 - static_cast<int>(sig >> 127);
  sig <<= shift;
  return Finish(sign, ea - eb + kBias - shift, sig);
}

SoftwareExtended SoftwareExtended::AddGeneral(SoftwareExtended a, SoftwareExtended b, unsigned flip) {
  if (BothNormal(a, b)) {
    return AddNormalized(a.parts_.sign, static_cast<int>(a.parts_.exponent), a.parts_.significand, b.parts_.sign ^ flip,
                         static_cast<int>(b.parts_.exponent), b.parts_.significand);
  }
  return AddEdge(a, b, flip);
}

SoftwareExtended SoftwareExtended::GeneralProduct(SoftwareExtended a, SoftwareExtended b) {
  if (BothNormal(a, b)) {
    return MultiplyNormalized(a.parts_.sign ^ b.parts_.sign, static_cast<int>(a.parts_.exponent), a.parts_.significand,
                              static_cast<int>(b.parts_.exponent), b.parts_.significand);
  }
  return MultiplyEdge(a, b);
}

SoftwareExtended SoftwareExtended::GeneralQuotient(SoftwareExtended a, SoftwareExtended b) {
  if (BothNormal(a, b)) {
    return DivideNormalized(a.parts_.sign ^ b.parts_.sign, static_cast<int>(a.parts_.exponent), a.parts_.significand,
                            static_cast<int>(b.parts_.exponent), b.parts_.significand);
  }
  return DivideEdge(a, b);
}

SoftwareExtended SoftwareExtended::FinishEdge(unsigned sign, int exponent, Wide sig) {
  if (exponent >= 1) {
    // The top of the range: a carry may reach the exponent of infinity.
    const std::uint64_t high = static_cast<std::uint64_t>(sig >> 64), low = static_cast<std::uint64_t>(sig);
    std::uint64_t significand = high + ((low >> 63) & (static_cast<std::uint64_t>((low << 1) != 0) | (high & 1)));
    if (significand == 0) {
      significand = kIntegerBit;
      ++exponent;
    }
    if (exponent >= 0x7FFF) {
      Raise(kSoftwareOverflow | kSoftwareInexact);
      return Infinity(sign);
    }
    if (low != 0) Raise(kSoftwareInexact);
    return FromBits(static_cast<std::uint16_t>((sign << 15) | static_cast<unsigned>(exponent)), significand);
  }
  // Below the normal range: the significand shifted to the denormals'
  // fixed exponent, what falls out kept as a sticky bit 0, then rounded.
  const int shift = 1 - exponent;
  Wide shifted = 0;
  bool lost = sig != 0;
  if (shift < 128) {
    shifted = sig >> shift;
    lost = (shifted << shift) != sig;
  }
  shifted |= static_cast<Wide>(lost);
  const std::uint64_t high = static_cast<std::uint64_t>(shifted >> 64), low = static_cast<std::uint64_t>(shifted);
  const std::uint64_t significand = high + ((low >> 63) & (static_cast<std::uint64_t>((low << 1) != 0) | (high & 1)));
  if (low != 0) {
    // Tininess after rounding: just below the smallest normal, a value
    // whose 64-bit rounding (unbounded exponent) reaches it is not tiny.
    const bool roundsToNormal =
        exponent == 0 && static_cast<std::uint64_t>(sig >> 64) == ~std::uint64_t{0} && (static_cast<std::uint64_t>(sig) >> 63) != 0;
    Raise(kSoftwareInexact | (roundsToNormal ? 0 : kSoftwareUnderflow));
  }
  // A carry into the integer bit makes the smallest normal, exponent 1.
  return FromBits(static_cast<std::uint16_t>((sign << 15) | static_cast<unsigned>(significand >> 63)), significand);
}

SoftwareExtended SoftwareExtended::AddEdge(SoftwareExtended a, SoftwareExtended b, unsigned flip) {
  const Kind ka = KindOf(a), kb = KindOf(b);
  if (ka == Kind::kRefused || kb == Kind::kRefused) return Invalid();
  if (ka == Kind::kNaN || kb == Kind::kNaN) return PropagateNaN(a, ka, b, kb);
  const unsigned sa = SignOf(a), sb = SignOf(b) ^ flip;
  if (ka == Kind::kInfinite) return kb == Kind::kInfinite && sa != sb ? Invalid() : Infinity(sa);
  if (kb == Kind::kInfinite) return Infinity(sb);
  if (ka == Kind::kZero && kb == Kind::kZero) return Zero(sa & sb);
  if (ka == Kind::kZero || kb == Kind::kZero) {
    // The other operand alone, brought to the unit's form: a
    // pseudo-denormal becomes normal, a denormal stays.
    const Normalized only = Normalize(ka == Kind::kZero ? b : a);
    return Finish(ka == Kind::kZero ? sb : sa, only.exponent, static_cast<Wide>(only.significand) << 64);
  }
  const Normalized na = Normalize(a), nb = Normalize(b);
  return AddNormalized(sa, na.exponent, na.significand, sb, nb.exponent, nb.significand);
}

SoftwareExtended SoftwareExtended::MultiplyEdge(SoftwareExtended a, SoftwareExtended b) {
  const Kind ka = KindOf(a), kb = KindOf(b);
  if (ka == Kind::kRefused || kb == Kind::kRefused) return Invalid();
  if (ka == Kind::kNaN || kb == Kind::kNaN) return PropagateNaN(a, ka, b, kb);
  const unsigned sign = SignOf(a) ^ SignOf(b);
  if (ka == Kind::kInfinite || kb == Kind::kInfinite) {
    return ka == Kind::kZero || kb == Kind::kZero ? Invalid() : Infinity(sign);
  }
  if (ka == Kind::kZero || kb == Kind::kZero) return Zero(sign);
  const Normalized na = Normalize(a), nb = Normalize(b);
  return MultiplyNormalized(sign, na.exponent, na.significand, nb.exponent, nb.significand);
}

SoftwareExtended SoftwareExtended::DivideEdge(SoftwareExtended a, SoftwareExtended b) {
  const Kind ka = KindOf(a), kb = KindOf(b);
  if (ka == Kind::kRefused || kb == Kind::kRefused) return Invalid();
  if (ka == Kind::kNaN || kb == Kind::kNaN) return PropagateNaN(a, ka, b, kb);
  const unsigned sign = SignOf(a) ^ SignOf(b);
  if (ka == Kind::kInfinite) return kb == Kind::kInfinite ? Invalid() : Infinity(sign);
  if (kb == Kind::kInfinite) return Zero(sign);
  if (kb == Kind::kZero) {
    if (ka == Kind::kZero) return Invalid();
    Raise(kSoftwareDivisionByZero);
    return Infinity(sign);
  }
  if (ka == Kind::kZero) return Zero(sign);
  const Normalized na = Normalize(a), nb = Normalize(b);
  return DivideNormalized(sign, na.exponent, na.significand, nb.exponent, nb.significand);
}

int SoftwareExtended::CompareEdge(SoftwareExtended a, SoftwareExtended b, bool signaling) {
  const Kind ka = KindOf(a), kb = KindOf(b);
  if (ka == Kind::kRefused || kb == Kind::kRefused) {
    Raise(kSoftwareInvalid);
    return kUnordered;
  }
  if (ka == Kind::kNaN || kb == Kind::kNaN) {
    if (signaling || (ka == Kind::kNaN && IsSignaling(a)) || (kb == Kind::kNaN && IsSignaling(b))) Raise(kSoftwareInvalid);
    return kUnordered;
  }
  if (ka == Kind::kZero && kb == Kind::kZero) return kEqual;
  const unsigned sa = SignOf(a), sb = SignOf(b);
  if (sa != sb) return sa != 0 ? kLess : kGreater;
  // Magnitudes in order of (exponent, significand), a denormal's exponent
  // read as 1 so that a pseudo-denormal meets the normal of equal value.
  auto magnitude = [](SoftwareExtended value) {
    const unsigned exponent = value.SignAndExponent() & 0x7FFFu;
    return (static_cast<Wide>(exponent != 0 ? exponent : 1) << 64) | value.Significand();
  };
  const Wide ma = magnitude(a), mb = magnitude(b);
  if (ma == mb) return kEqual;
  return (ma < mb) != (sa != 0) ? kLess : kGreater;
}

float SoftwareExtended::FloatOutOfTheNormalRange() const {
  return std::bit_cast<float>(Narrow<std::uint32_t, 24, 8>(*this));
}

SoftwareExtended::operator double() const {
  return std::bit_cast<double>(Narrow<std::uint64_t, 53, 11>(*this));
}

std::uint64_t SoftwareExtended::ToCount() const {
  const Kind kind = KindOf(*this);
  if (kind == Kind::kZero) return 0;
  if (kind == Kind::kFinite) {
    const Normalized value = Normalize(*this);
    const int exponent = value.exponent - kBias;
    if (exponent < 0) return 0;  // above -1 and below 1: truncated to 0
    if (value.sign == 0 && exponent < 64) return value.significand >> (63 - exponent);
  }
  Raise(kSoftwareInvalid);
  return 0;
}

SoftwareExtended Floor(SoftwareExtended value) {
  switch (KindOf(value)) {
    case Kind::kRefused: return Invalid();
    case Kind::kNaN: return PropagateNaN(value, Kind::kNaN, value, Kind::kNaN);
    case Kind::kZero:
    case Kind::kInfinite: return value;
    case Kind::kFinite: break;
  }
  const unsigned sign = SignOf(value);
  const int stored = value.SignAndExponent() & 0x7FFF;
  const int exponent = (stored != 0 ? stored : 1) - kBias;
  // From 2^63 up every value is whole.
  if (exponent >= 63) return value;
  if (exponent < 0) return sign != 0 ? SoftwareExtended::FromBits(0xBFFF, kIntegerBit) : Zero(0);
  const std::uint64_t fraction = (std::uint64_t{1} << (63 - exponent)) - 1;
  const std::uint64_t significand = value.Significand();
  if ((significand & fraction) == 0) return value;
  std::uint64_t whole = significand & ~fraction;
  unsigned biased = static_cast<unsigned>(stored);
  if (sign != 0) {
    whole += fraction + 1;
    // -1.5 and the like: a carry out of the top, the next power of two.
    if (whole == 0) {
      whole = kIntegerBit;
      ++biased;
    }
  }
  return SoftwareExtended::FromBits(static_cast<std::uint16_t>((sign << 15) | biased), whole);
}
