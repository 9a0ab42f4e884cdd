// The field text from the rounded digit record, one char at a time: the
// digits of the record by index ('0' before the first and past the last),
// the fixed form's "%" and blanks, the exponent form for a fixed form more
// than four places too wide and for "^^^^" fields.
#include "record_field.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/number/decimal_digits.h"

namespace {

// The text as it grows, in place: no field of the program comes near 80.
struct Text {
  char chars[128];
  std::size_t length = 0;
  Text& operator+=(char c) {
    chars[length++] = c;
    return *this;
  }
  void Append(std::size_t count, char c) {
    std::memset(chars + length, c, count);
    length += count;
  }
};

bool IsZero(const DecimalDigitsRecord& record) { return record.count == 1 && record.digits[0] == '0'; }

char DigitAt(const DecimalDigitsRecord& record, int index) {
  if (IsZero(record) || index < 0 || index >= record.count || index >= 16) return '0';
  return record.digits[index];
}

void PutDigits(Text& out, const DecimalDigitsRecord& record, int first, int count) {
  for (int i = 0; i < count; ++i) out += DigitAt(record, first + i);
}

int Places(const NumericField& field) { return field.fracPlaces > 0 ? field.fracPlaces - 1 : 0; }

void PutExponentForm(Text& out, DecimalDigitsRecord record, const NumericField& field, bool overflow) {
  const int places = Places(field);
  int before = std::max(field.intPlaces - 1, 0);
  RoundDigits(record, before + places);
  int exponent = 0;
  if (IsZero(record))
    before = 1;
  else
    exponent = record.exponent - before;
  if (overflow) out += '%';
  out.Append(static_cast<std::size_t>(std::max(field.intPlaces - before - (record.negative ? 1 : 0), 0)), ' ');
  if (record.negative) out += '-';
  PutDigits(out, record, 0, before);
  if (field.fracPlaces >= 1) {
    out += '.';
    PutDigits(out, record, before, places);
  }
  char text[16];
  const int length =
      std::snprintf(text, sizeof text, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
  for (int i = 0; i < length; ++i) out += text[i];
}

}  // namespace

std::size_t RecordFieldText(const DecimalDigitsRecord& unrounded, const NumericField& field, char* text) {
  Text out;
  if (field.exponentForm) {
    PutExponentForm(out, unrounded, field, false);
    std::memcpy(text, out.chars, out.length);
    return out.length;
  }
  DecimalDigitsRecord record = unrounded;
  const int places = Places(field);
  if (record.exponent + places >= 0) RoundDigits(record, record.exponent + places);
  const int integerDigits = IsZero(record) ? 0 : record.exponent;
  const int excess = (record.negative ? 1 : 0) + std::max(integerDigits, 0) - field.intPlaces;
  if (excess > 4) {
    PutExponentForm(out, unrounded, field, true);
    std::memcpy(text, out.chars, out.length);
    return out.length;
  }
  int blanks = excess >= 1 ? 0 : -excess;
  if (excess >= 1) out += '%';
  const bool leadingZero = integerDigits <= 0 && blanks >= 1;
  if (leadingZero) --blanks;
  out.Append(static_cast<std::size_t>(blanks), ' ');
  if (record.negative) out += '-';
  PutDigits(out, record, 0, integerDigits);
  if (leadingZero) out += '0';
  if (field.fracPlaces >= 1) {
    out += '.';
    PutDigits(out, record, integerDigits, places);
  }
  std::memcpy(text, out.chars, out.length);
  return out.length;
}

std::string RecordFieldText(Real value, const NumericField& field) {
  char text[128];
  return std::string(text, RecordFieldText(DecimalDigits(value), field, text));
}

std::string FieldShapeText(const NumericField& field) {
  std::string text(static_cast<std::size_t>(field.intPlaces), '#');
  if (field.fracPlaces > 0) text += '.' + std::string(static_cast<std::size_t>(field.fracPlaces - 1), '#');
  if (field.exponentForm) text += "^^^^";
  return text;
}
