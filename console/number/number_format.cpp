#include "console/number/number_format.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

bool IsZero(const DecimalDigitsRecord& record) { return record.count == 1 && record.digits[0] == '0'; }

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
    if (count <= 0) return;
    const auto n = static_cast<std::size_t>(count);
    if (length + n <= capacity) {
      std::memset(out + length, c, n);
      length += n;
      return;
    }
    for (int i = 0; i < count; ++i) Put(c);
  }
  void Append(const char* chars, int count) {
    if (count <= 0) return;
    const auto n = static_cast<std::size_t>(count);
    if (length + n <= capacity) {
      std::memcpy(out + length, chars, n);
      length += n;
      return;
    }
    for (int i = 0; i < count; ++i) Put(chars[i]);
  }
  // The significant digits at the indexes first .. first + count - 1
  // (0-based), a '0' for an index before the first digit or past the last;
  // zero has no significant digits.
  void Digits(const DecimalDigitsRecord& record, int first, int count) {
    if (count <= 0) return;
    const int available = IsZero(record) ? 0 : record.count;
    const int zerosBefore = std::min(std::max(-first, 0), count);
    Repeat('0', zerosBefore);
    const int from = first + zerosBefore;
    const int shown = std::max(std::min(available - from, count - zerosBefore), 0);
    if (shown > 0) Append(record.digits + from, shown);
    Repeat('0', count - zerosBefore - shown);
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
  text.Digits(record, 0, before);
  if (field.fracPlaces >= 1) {
    text.Put('.');
    text.Digits(record, before, places);
  }
  PutExponent(text, exponent);
}

void PutFixedForm(FieldText& text, const DecimalDigitsRecord& unrounded, const NumericField& field) {
  const int places = field.fracPlaces > 0 ? field.fracPlaces - 1 : 0;
  const int sign = unrounded.negative ? 1 : 0;

  // Below half a unit of the last place (keep < 0) the digits stay as they
  // are; every place then shows a zero anyway.
  DecimalDigitsRecord record = unrounded;
  const int keep = record.exponent + places;
  if (keep >= 0) RoundDigits(record, keep);
  const int integerDigits = IsZero(record) ? 0 : record.exponent;

  // Up to four places too wide, the fixed form behind its "%" is no wider
  // than the exponent form, whose "E+dd" takes four; beyond that the
  // exponent form is the narrower one.
  const int excess = sign + std::max(integerDigits, 0) - field.intPlaces;
  if (excess > 4) {
    PutExponentForm(text, unrounded, field, /*overflow=*/true);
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
  text.Digits(record, 0, integerDigits);
  if (leadingZero) text.Put('0');
  if (field.fracPlaces >= 1) {
    text.Put('.');
    // Decimal place j holds significant digit integerDigits + j; a negative
    // index is one of the zeros between the point and the first digit.
    text.Digits(record, integerDigits, places);
  }
}

}  // namespace

std::size_t FreeNumberText(Real value, char* out) {
  DecimalDigitsRecord record = DecimalDigits(value);
  RoundDigits(record, 7);
  char* next = out;
  *next++ = record.negative ? '-' : ' ';

  const int count = record.count;
  const int e = record.exponent;
  const int lastPlace = e - count;  // |v| = d1..dN * 10^lastPlace
  const auto put = [&next](const char* chars, int n) {
    std::memcpy(next, chars, static_cast<std::size_t>(n));
    next += n;
  };
  const auto zeros = [&next](int n) {
    std::memset(next, '0', static_cast<std::size_t>(n));
    next += n;
  };
  if (IsZero(record)) {
    *next++ = '0';
  } else if (lastPlace >= -7 && e <= 7) {
    // Fixed notation over the places seven digits can reach on either side
    // of the point: no more than 7 before it, the last digit no more than 7
    // after it. Anything further out takes the exponent form.
    if (e >= 1) {
      put(record.digits, std::min(count, e));
      if (count < e) zeros(e - count);
      if (count > e) {
        *next++ = '.';
        put(record.digits + e, count - e);
      }
    } else {
      *next++ = '.';
      zeros(-e);
      put(record.digits, count);
    }
  } else {
    *next++ = record.digits[0];
    if (count > 1) {
      *next++ = '.';
      put(record.digits + 1, count - 1);
    }
    FieldText exponentText{next, 5};
    PutExponent(exponentText, e - 1);
    next += exponentText.Written();
  }
  *next++ = ' ';
  return static_cast<std::size_t>(next - out);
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
