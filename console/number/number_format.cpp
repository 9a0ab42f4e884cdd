#include "console/number/number_format.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {

bool IsZero(const DecimalDigitsRecord& record) { return record.count == 1 && record.digits[0] == '0'; }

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
