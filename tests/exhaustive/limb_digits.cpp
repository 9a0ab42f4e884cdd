// The whole exact expansion of a Real in base-10^9 limbs, then rounded half
// up by the 17th digit: the way DecimalDigits once formed its digits, kept
// as the model that the fixed-point form must match on every pattern.
#include "limb_digits.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

// A whole number in base 10^9 limbs, least significant first. The largest
// number DecimalDigits forms is 2^24 * 5^149 < 10^112, which takes 13 limbs.
struct WholeNumber {
  static constexpr int kLimbs = 14;
  static constexpr std::uint32_t kBase = 1000000000u;
  std::uint32_t limb[kLimbs] = {};
  int used = 1;

  // factor <= 2^30, so limb * factor + carry stays below 2^64.
  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < used; ++i) {
      const std::uint64_t product = std::uint64_t{limb[i]} * factor + carry;
      limb[i] = static_cast<std::uint32_t>(product % kBase);
      carry = product / kBase;
    }
    while (carry != 0 && used < kLimbs) {
      limb[used++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  }

  // The decimal digits, most significant first, no leading zeros.
  int ToDigits(char* out) const {
    int length = 0;
    char group[9];
    std::uint32_t top = limb[used - 1];
    int topLength = 0;
    do {
      group[topLength++] = static_cast<char>('0' + top % 10);
      top /= 10;
    } while (top != 0);
    while (topLength > 0) out[length++] = group[--topLength];
    for (int i = used - 2; i >= 0; --i) {
      std::uint32_t part = limb[i];
      for (int j = 8; j >= 0; --j) {
        group[j] = static_cast<char>('0' + part % 10);
        part /= 10;
      }
      for (char digit : group) out[length++] = digit;
    }
    return length;
  }
};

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

DecimalDigitsRecord LimbDecimalDigits(Real value) {
  DecimalDigitsRecord record;

  // Step 1: decode the stored value exactly as mantissa * 2^binaryExponent.
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xFFu;
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  if (biased == 0 && fraction == 0) {
    MakeZero(record);
    return record;
  }
  record.negative = (bits >> 31) != 0;
  const std::uint32_t mantissa = biased == 0 ? fraction : (fraction | 0x800000u);
  const int binaryExponent = biased == 0 ? -149 : static_cast<int>(biased) - 150;

  // Step 2: the value is a whole number times a power of ten:
  // m * 2^k, or for k < 0, m * 5^-k * 10^k.
  WholeNumber whole;
  whole.limb[0] = mantissa;
  int decimalShift = 0;
  if (binaryExponent >= 0) {
    for (int left = binaryExponent; left > 0; left -= 29) whole.MultiplyBy(1u << std::min(left, 29));
  } else {
    constexpr std::uint32_t kFivePowers[13] = {1,       5,        25,        125,       625,
                                               3125,    15625,    78125,     390625,    1953125,
                                               9765625, 48828125, 244140625};  // 5^0 .. 5^12
    for (int left = -binaryExponent; left > 0; left -= 12) whole.MultiplyBy(kFivePowers[std::min(left, 12)]);
    decimalShift = binaryExponent;
  }

  // Step 3: all digits of the whole number; the point stands `length` digits
  // before its end, shifted by decimalShift.
  char all[WholeNumber::kLimbs * 9];
  const int length = whole.ToDigits(all);
  record.exponent = length + decimalShift;

  // Step 4: 16 digits, rounded half up by the 17th alone. A carry out of
  // all 16 nines gives 10^16, that is the digit 1 one place higher.
  for (int i = 0; i < 16; ++i) record.digits[i] = i < length ? all[i] : '0';
  record.count = 16;
  if (length > 16 && all[16] >= '5') {
    int i = 15;
    while (i >= 0 && record.digits[i] == '9') record.digits[i--] = '0';
    if (i >= 0) {
      ++record.digits[i];
    } else {
      record.digits[0] = '1';
      record.count = 1;
      ++record.exponent;
    }
  }
  DropTrailingZeros(record);
  return record;
}

