#include "console/number/decimal_digits.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

__extension__ typedef unsigned __int128 Wide;

// The digits are assembled in 64-bit words, the first digit in the lowest byte.
static_assert(std::endian::native == std::endian::little);

constexpr std::uint64_t kTenToThe15 = 1000000000000000u;
constexpr std::uint64_t kTenToThe16 = 10000000000000000u;

// A fixed-point number of up to 192 bits, least significant limb first; the
// fourth limb is always 0, so a shift can read one limb past the top.
struct Fixed {
  std::uint64_t limb[4] = {};

  // The low 64 bits of this number shifted down by `shift` (0 to 191) bits.
  std::uint64_t Shifted(int shift) const {
    const int index = shift >> 6, bit = shift & 63;
    if (bit == 0) return limb[index];
    return (limb[index] >> bit) | (limb[index + 1] << (64 - bit));
  }

  void MultiplyBy(std::uint64_t factor) {
    Wide carry = 0;
    for (int i = 0; i < 3; ++i) {
      carry += static_cast<Wide>(limb[i]) * factor;
      limb[i] = static_cast<std::uint64_t>(carry);
      carry >>= 64;
    }
  }
};

struct Limbs3 {
  std::uint64_t limb[3];
};

// 5^0 .. 5^60 exactly (5^60 < 2^140).
struct FivePowers {
  Limbs3 power[61];
  constexpr FivePowers() : power{} {
    power[0] = {{1, 0, 0}};
    for (int n = 1; n <= 60; ++n) {
      Wide carry = 0;
      for (int i = 0; i < 3; ++i) {
        carry += static_cast<Wide>(power[n - 1].limb[i]) * 5;
        power[n].limb[i] = static_cast<std::uint64_t>(carry);
        carry >>= 64;
      }
    }
  }
};
constexpr FivePowers kFivePowers;

// 5^-n for n = 1 .. 24 as floor(2^(127 + bits) / 5^n), bits the bit length
// of 5^n: 128 significant bits, the top one set. 5^24 < 2^56.
struct FiveReciprocals {
  Wide reciprocal[25];
  int bits[25];
  constexpr FiveReciprocals() : reciprocal{}, bits{} {
    std::uint64_t power = 1;
    for (int n = 1; n <= 24; ++n) {
      power *= 5;
      int length = 0;
      while (length < 64 && (power >> length) != 0) ++length;
      bits[n] = length;
      // Long division of 2^(127 + length) by 5^n, one bit at a time.
      Wide quotient = 0;
      std::uint64_t remainder = 0;
      for (int bit = 127 + length; bit >= 0; --bit) {
        remainder = (remainder << 1) | (bit == 127 + length ? 1u : 0u);
        quotient <<= 1;
        if (remainder >= power) {
          remainder -= power;
          quotient |= 1;
        }
      }
      reciprocal[n] = quotient;
    }
  }
};
constexpr FiveReciprocals kFiveReciprocals;

// How many of the eight digits stand before the trailing zeros.
int DigitsBeforeTrailingZeros(std::uint64_t eight) {
  const std::uint64_t nonZero = eight ^ 0x3030303030303030u;
  return nonZero == 0 ? 0 : 8 - std::countl_zero(nonZero) / 8;
}

void MakeZero(DecimalDigitsRecord& record) {
  record.count = 1;
  record.digits[0] = '0';
  record.digits[1] = '\0';
  record.exponent = 0;
}

void DropTrailingZeros(DecimalDigitsRecord& record) {
  while (record.count > 1 && record.digits[record.count - 1] == '0') --record.count;
  if (record.count < 17) record.digits[record.count] = '\0';
}

}  // namespace

DecimalDigitsRecord DecimalDigits(Real value) {
  DecimalDigitsRecord record;

  // The stored value exactly: mantissa * 2^binaryExponent.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xFFu;
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  if (biased == 0 && fraction == 0) {
    MakeZero(record);
    return record;
  }
  record.negative = (bits >> 31) != 0;
  const std::uint64_t mantissa = biased == 0 ? fraction : (fraction | 0x800000u);
  const int binaryExponent = biased == 0 ? -149 : static_cast<int>(biased) - 150;

  // 10^(e-1) <= |v| < 10^e, with e = exponent or exponent - 1: from
  // 2^top <= |v| < 2^(top+1), exponent = floor((top + 1) * log10 2) + 1.
  const int top = binaryExponent + 63 - std::countl_zero(mantissa);
  int exponent = (((top + 1) * 78913) >> 18) + 1;

  // X = |v| * 10^(16 - exponent) as the fixed-point number scaled / 2^shift.
  // For a scale of 10^n with n >= 0 it is mantissa * 5^n * 2^(binaryExponent
  // + n), exact. Otherwise |v| >= 10^15 is a whole number and X is that over
  // 5^-n * 2^-n, formed with a reciprocal of 5^-n short by less than 2^-127
  // of itself: X then errs by less than 2^-70, while its fraction stays at
  // least 5^-24 > 2^-56 away from both 0 and 1/2, so the digits and the
  // rounding are those of the exact X.
  const int scale = 16 - exponent;
  Fixed scaled;
  int shift = 0;
  if (scale >= 0) {
    const Limbs3& five = kFivePowers.power[scale];
    Wide carry = 0;
    for (int i = 0; i < 3; ++i) {
      carry += static_cast<Wide>(five.limb[i]) * mantissa;
      scaled.limb[i] = static_cast<std::uint64_t>(carry);
      carry >>= 64;
    }
    const int twos = binaryExponent + scale;
    if (twos >= 0) {
      // A whole number below 10^16: a plain shift.
      scaled.limb[0] <<= twos;
    } else {
      shift = -twos;
    }
  } else {
    const Wide reciprocal = kFiveReciprocals.reciprocal[-scale];
    const Wide low = static_cast<Wide>(static_cast<std::uint64_t>(reciprocal)) * mantissa;
    const Wide high = (reciprocal >> 64) * mantissa + (low >> 64);
    scaled.limb[0] = static_cast<std::uint64_t>(low);
    scaled.limb[1] = static_cast<std::uint64_t>(high);
    scaled.limb[2] = static_cast<std::uint64_t>(high >> 64);
    shift = 127 + kFiveReciprocals.bits[-scale] - (binaryExponent + scale);
  }
  if (scaled.Shifted(shift) < kTenToThe15) {
    scaled.MultiplyBy(10);
    --exponent;
  }

  // 16 digits, rounded half up: the bit below the point decides. A carry
  // out of all 16 nines gives 10^16, the digit 1 one place higher.
  std::uint64_t digits = shift == 0 ? scaled.limb[0] : (scaled.Shifted(shift - 1) + 1) >> 1;
  if (digits == kTenToThe16) {
    digits = kTenToThe15;
    ++exponent;
  }
  record.exponent = exponent;
  const std::uint64_t high = EightDigits(static_cast<std::uint32_t>(digits / 100000000u));
  const std::uint64_t low = EightDigits(static_cast<std::uint32_t>(digits % 100000000u));
  std::memcpy(record.digits, &high, 8);
  std::memcpy(record.digits + 8, &low, 8);
  // The first digit is never 0, so the high half keeps at least one.
  const int lowCount = DigitsBeforeTrailingZeros(low);
  record.count = lowCount != 0 ? 8 + lowCount : DigitsBeforeTrailingZeros(high);
  record.digits[record.count] = '\0';
  return record;
}

void RoundDigits(DecimalDigitsRecord& record, int keep) {
  if (keep < 0 || keep >= record.count) return;
  const bool up = record.digits[keep] >= '5';
  record.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && record.digits[i] == '9') --i;
    if (i >= 0) {
      ++record.digits[i];
      record.count = i + 1;
    } else {
      record.digits[0] = '1';
      record.count = 1;
      ++record.exponent;
    }
  }
  if (record.count == 0) {
    const bool negative = record.negative;
    MakeZero(record);
    record.negative = negative;
    return;
  }
  DropTrailingZeros(record);
}
