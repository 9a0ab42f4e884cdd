#include "console/number/number_format.h"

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

bool IsZero(const DecimalDigitsRecord& record) { return record.count == 1 && record.digits[0] == '0'; }

void DropTrailingZeros(DecimalDigitsRecord& record) {
  while (record.count > 1 && record.digits[record.count - 1] == '0') --record.count;
  if (record.count < 17) record.digits[record.count] = '\0';
}

// The significant digit at index (0-based), '0' past the end; zero has none.
char DigitAt(const DecimalDigitsRecord& record, int index) {
  if (IsZero(record) || index < 0 || index >= record.count) return '0';
  return record.digits[index];
}

// Appends within a fixed capacity; what does not fit is dropped.
struct FieldText {
  char* out;
  std::size_t capacity;
  std::size_t length = 0;
  void Put(char c) {
    if (length < capacity) out[length] = c;
    ++length;
  }
  void Repeat(char c, int count) {
    for (int i = 0; i < count; ++i) Put(c);
  }
  std::size_t Written() const { return std::min(length, capacity); }
};

void PutExponent(FieldText& text, int exponent) {
  text.Put('E');
  text.Put(exponent < 0 ? '-' : '+');
  int magnitude = exponent < 0 ? -exponent : exponent;
  char reversed[4];
  int count = 0;
  do {
    reversed[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0 && count < 4);
  if (count < 2) reversed[count++] = '0';
  while (count > 0) text.Put(reversed[--count]);
}

// Exponent form, from the 16-digit record, so the shown digits are rounded
// once only, also when a fixed field overflows into this form.
void PutExponentForm(FieldText& text, DecimalDigitsRecord record, const NumericField& field, bool overflow) {
  const int places = field.fracPlaces > 0 ? field.fracPlaces - 1 : 0;
  int before = std::max(field.intPlaces - 1, 0);
  RoundDigits(record, before + places);
  int exponent = 0;
  if (IsZero(record))
    before = 1;
  else
    exponent = record.exponent - before;
  const int sign = record.negative ? 1 : 0;

  if (overflow) text.Put('%');
  text.Repeat(' ', field.intPlaces - before - sign);
  if (record.negative) text.Put('-');
  for (int i = 0; i < before; ++i) text.Put(DigitAt(record, i));
  if (field.fracPlaces >= 1) {
    text.Put('.');
    for (int i = 0; i < places; ++i) text.Put(DigitAt(record, before + i));
  }
  PutExponent(text, exponent);
}

void PutFixedForm(FieldText& text, const DecimalDigitsRecord& original, const NumericField& field) {
  const int places = field.fracPlaces > 0 ? field.fracPlaces - 1 : 0;
  const int sign = original.negative ? 1 : 0;

  // Below half a unit of the last place (keep < 0) the digits stay as they
  // are; every place then shows a zero anyway.
  DecimalDigitsRecord record = original;
  const int keep = record.exponent + places;
  if (keep >= 0) RoundDigits(record, keep);
  const int integerDigits = IsZero(record) ? 0 : record.exponent;

  const int excess = sign + std::max(integerDigits, 0) - field.intPlaces;
  if (excess > 4) {
    PutExponentForm(text, original, field, /*overflow=*/true);
    return;
  }
  int blanks = 0;
  if (excess >= 1)
    text.Put('%');
  else
    blanks = -excess;
  const bool leadingZero = integerDigits <= 0 && blanks >= 1;
  if (leadingZero) --blanks;

  text.Repeat(' ', blanks);
  if (record.negative) text.Put('-');
  for (int i = 0; i < integerDigits; ++i) text.Put(DigitAt(record, i));
  if (leadingZero) text.Put('0');
  if (field.fracPlaces >= 1) {
    text.Put('.');
    // Decimal place j holds significant digit integerDigits + j; a negative
    // index is one of the zeros between the point and the first digit.
    for (int j = 0; j < places; ++j) text.Put(DigitAt(record, integerDigits + j));
  }
}

}  // namespace

DecimalDigitsRecord DecimalDigits(Real value) {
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

std::size_t FreeNumberText(Real value, char* out) {
  DecimalDigitsRecord record = DecimalDigits(value);
  RoundDigits(record, 7);
  std::size_t length = 0;
  out[length++] = record.negative ? '-' : ' ';

  const int count = record.count;
  const int e = record.exponent;
  const int lastPlace = e - count;  // |v| = d1..dN * 10^lastPlace
  if (IsZero(record)) {
    out[length++] = '0';
  } else if (lastPlace >= -7 && e <= 7) {
    if (e >= 1) {
      for (int i = 0; i < std::min(count, e); ++i) out[length++] = record.digits[i];
      for (int i = count; i < e; ++i) out[length++] = '0';
      if (count > e) {
        out[length++] = '.';
        for (int i = e; i < count; ++i) out[length++] = record.digits[i];
      }
    } else {
      out[length++] = '.';
      for (int i = 0; i < -e; ++i) out[length++] = '0';
      for (int i = 0; i < count; ++i) out[length++] = record.digits[i];
    }
  } else {
    out[length++] = record.digits[0];
    if (count > 1) {
      out[length++] = '.';
      for (int i = 1; i < count; ++i) out[length++] = record.digits[i];
    }
    FieldText exponentText{out + length, 5};
    PutExponent(exponentText, e - 1);
    length += exponentText.Written();
  }
  out[length++] = ' ';
  return length;
}

std::size_t FormatNumericField(Real value, const NumericField& field, char* out, std::size_t capacity) {
  FieldText text{out, capacity};
  const DecimalDigitsRecord record = DecimalDigits(value);
  if (field.exponentForm)
    PutExponentForm(text, record, field, /*overflow=*/false);
  else
    PutFixedForm(text, record, field);
  return text.Written();
}

std::size_t FormatTextField(const char* text, std::size_t length, int width, char* out) {
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  const std::size_t shown = std::min(length, w);
  std::copy(text, text + shown, out);
  std::fill(out + shown, out + w, ' ');
  return w;
}
