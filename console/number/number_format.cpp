#include "console/number/number_format.h"

#include <algorithm>
#include <charconv>
#include <bit>
#include <cstdint>
#include <cstring>

#include "console/number/decimal_digits.h"

namespace {

bool IsZero(const DecimalDigitsRecord& record) { return record.count == 1 && record.digits[0] == '0'; }

__extension__ typedef unsigned __int128 Chars16;  // 16 chars, the first in the lowest byte
static_assert(std::endian::native == std::endian::little);

constexpr Chars16 Filled(char c) {
  Chars16 chars = 0;
  for (int i = 0; i < 16; ++i) chars = (chars << 8) | static_cast<unsigned char>(c);
  return chars;
}
constexpr Chars16 kZeros = Filled('0');
constexpr Chars16 kBlanks = Filled(' ');

// The first 16 significant digits of a record as a run of 16 chars, '0'
// past the last one; zero has no significant digits.
Chars16 DigitRun(const DecimalDigitsRecord& record) {
  const int available = IsZero(record) ? 0 : record.count;
  if (available == 0) return kZeros;
  Chars16 digits;
  std::memcpy(&digits, record.digits, 16);
  if (available >= 16) return digits;
  const Chars16 digitBytes = (static_cast<Chars16>(1) << (8 * available)) - 1;
  return (digits & digitBytes) | (kZeros & ~digitBytes);
}

// The 16 chars at the indexes first .. first + 15 of the digit run, with
// '0' at every index before it or past it.
Chars16 DigitWindow(Chars16 run, int first) {
  if (first == 0) return run;
  if (first >= 16 || first <= -16) return kZeros;
  if (first > 0) return (run >> (8 * first)) | (kZeros << (8 * (16 - first)));
  return (run << (8 * -first)) | (kZeros >> (8 * (16 + first)));
}

// Appends within a fixed capacity; what does not fit is dropped. Runs of
// up to 16 chars go as one 16-char store while there is room for it; the
// chars stored past the run are overwritten or lie beyond what is written.
struct FieldText {
  char* out;
  std::size_t capacity;
  std::size_t length = 0;
  void Put(char c) {
    if (length < capacity) out[length] = c;
    ++length;
  }
  // The first `count` (at most 16) chars of the run.
  void PutRun(Chars16 run, int count) {
    if (count <= 0) return;
    if (length + 16 <= capacity) {
      std::memcpy(out + length, &run, 16);
      length += static_cast<std::size_t>(count);
      return;
    }
    for (int i = 0; i < count; ++i) Put(static_cast<char>(run >> (8 * i)));
  }
  void Blanks(int count) {
    for (; count > 16; count -= 16) PutRun(kBlanks, 16);
    PutRun(kBlanks, count);
  }
  // The significant digits at the indexes first .. first + count - 1
  // (0-based) of the run, a '0' for an index before the first digit or
  // past the last.
  void Digits(Chars16 run, int first, int count) {
    for (; count > 16; count -= 16, first += 16) PutRun(DigitWindow(run, first), 16);
    PutRun(DigitWindow(run, first), count);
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
void PutExponentForm(FieldText& text, DecimalDigitsRecord& record, const NumericField& field, bool overflow) {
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
  text.Blanks(field.intPlaces - before - sign);
  if (record.negative) text.Put('-');
  const Chars16 run = DigitRun(record);
  text.Digits(run, 0, before);
  if (field.fracPlaces >= 1) {
    text.Put('.');
    text.Digits(run, before, places);
  }
  PutExponent(text, exponent);
}

// The fixed form once the value is rounded to the field's places: the
// sign, `integerDigits` digits before the point (none when 0 or fewer), the
// places after it, all read from the run of significant digits. False,
// with nothing written, when the fixed form would be more than four places
// too wide for the field.
bool PutFixedDigits(FieldText& text, bool negative, int integerDigits, Chars16 run, const NumericField& field) {
  const int places = field.fracPlaces > 0 ? field.fracPlaces - 1 : 0;
  const int sign = negative ? 1 : 0;
  // Up to four places too wide, the fixed form behind its "%" is no wider
  // than the exponent form, whose "E+dd" takes four; beyond that the
  // exponent form is the narrower one.
  const int excess = sign + std::max(integerDigits, 0) - field.intPlaces;
  if (excess > 4) return false;
  int blanks = 0;
  if (excess >= 1)
    text.Put('%');
  else
    blanks = -excess;
  const bool leadingZero = integerDigits <= 0 && blanks >= 1;
  if (leadingZero) --blanks;

  text.Blanks(blanks);
  if (negative) text.Put('-');
  text.Digits(run, 0, integerDigits);
  if (leadingZero) text.Put('0');
  if (field.fracPlaces >= 1) {
    text.Put('.');
    // Decimal place j holds significant digit integerDigits + j; a negative
    // index is one of the zeros between the point and the first digit.
    text.Digits(run, integerDigits, places);
  }
  return true;
}

// The fixed form from the 16-digit record, rounded in place; the exponent
// form, which rounds the 16 digits its own way, takes them afresh.
void PutFixedForm(FieldText& text, Real value, DecimalDigitsRecord& record, const NumericField& field) {
  const int places = field.fracPlaces > 0 ? field.fracPlaces - 1 : 0;
  // Below half a unit of the last place (keep < 0) the digits stay as they
  // are; every place then shows a zero anyway.
  const int keep = record.exponent + places;
  if (keep >= 0) RoundDigits(record, keep);
  const int integerDigits = IsZero(record) ? 0 : record.exponent;
  if (PutFixedDigits(text, record.negative, integerDigits, DigitRun(record), field)) return;
  DecimalDigitsRecord unrounded = DecimalDigits(value);
  PutExponentForm(text, unrounded, field, /*overflow=*/true);
}

constexpr std::uint64_t kTenToThe15 = 1000000000000000u;
constexpr int kMostDirectPlaces = 8;

// 10^0 .. 10^16.
struct TenPowers {
  std::uint64_t power[17];
  constexpr TenPowers() : power{} {
    power[0] = 1;
    for (int n = 1; n <= 16; ++n) power[n] = power[n - 1] * 10;
  }
};
constexpr TenPowers kTens;

// The number of decimal digits of n < 10^16, 0 for 0.
int DigitCount(std::uint64_t n) {
  const int estimate = ((64 - std::countl_zero(n | 1)) * 1233) >> 12;
  return estimate + (n >= kTens.power[estimate] ? 1 : 0);
}

// The value rounded to P = `places` decimals as the record path rounds it
// (16 significant digits half up, then the last place half up), in one
// step: Q = floor(|v| 10^P + 1/2), the count of last places.
//
// Why one rounding gives both: with 10^(e-1) <= |v| < 10^e and k = 16 - e
// - P >= 1, the 16 digits D = floor(|v| 10^(16-e) + 1/2) reach a whole N
// exactly when the unrounded digits reach N - 1/2, so the field's rounding
// of D by k digits is Q' = floor(|v| 10^P + 1/2 + 1/2 10^-k). The fraction
// f of |v| 10^P = m 10^P / 2^s (m < 2^24) is a multiple of 2^-s, so below
// 1/2 it is at most 1/2 - 2^-s, and 2^(s-1) = m / (2 |v|) < 2^23 10^(1-e)
// <= 10^k for P <= 8: then 1/2 10^-k < 2^-s, and Q' = Q.
//
// False for what the record path keeps: zero and subnormals, more than
// kMostDirectPlaces places, and |v| 10^P of 10^15 or more (k < 1).
bool RoundedPlaces(std::uint32_t bits, int places, std::uint64_t& rounded) {
  const std::uint32_t biased = (bits >> 23) & 0xFFu;
  if (biased == 0 || biased == 0xFFu || places > kMostDirectPlaces) return false;
  // |v| 10^P = scaled * 2^binaryExponent, scaled < 2^24 * 10^8 < 2^51.
  const std::uint64_t scaled = ((bits & 0x7FFFFFu) | 0x800000u) * kTens.power[places];
  const int binaryExponent = static_cast<int>(biased) - 150;
  if (binaryExponent >= 0) {
    // A whole number: nothing to round.
    if (binaryExponent > 27 || scaled > (kTenToThe15 >> binaryExponent)) return false;
    rounded = scaled << binaryExponent;
  } else {
    const int shift = -binaryExponent;
    // Past 2^63, |v| 10^P < 2^51 2^-64 rounds to 0.
    rounded = shift > 63 ? 0 : (scaled + (std::uint64_t{1} << (shift - 1))) >> shift;
  }
  return rounded < kTenToThe15;
}

// The chars at indexes below `count` (0 to 16).
constexpr Chars16 CharsBelow(int count) {
  return count >= 16 ? ~static_cast<Chars16>(0) : (static_cast<Chars16>(1) << (8 * count)) - 1;
}

// A field that Q fits, laid out in one 16-char word and stored at once:
// `all` holds Q's `count` digits right-aligned in 16 chars, so its first
// 16 - P chars are the integer part and the last P the places. Before the
// first digit shown, blanks, and the sign just before it. False, with
// nothing written, when Q does not fit, or when the field and its point
// take more than 16 chars or the text has no room for a 16-char store.
bool PutFittingField(FieldText& text, bool negative, int count, Chars16 all, const NumericField& field) {
  const int places = field.fracPlaces > 0 ? field.fracPlaces - 1 : 0;
  const int integerDigits = count - places;
  const int sign = negative ? 1 : 0;
  if (field.intPlaces + places > 15 || text.length + 16 > text.capacity ||
      sign + std::max(integerDigits, 0) > field.intPlaces)
    return false;
  // The first char shown: the first digit, else the units' '0' where a
  // place is left for it beside the sign, else the point.
  int first = 16 - places - integerDigits;
  if (integerDigits <= 0) first = field.intPlaces - sign >= 1 ? 15 - places : 16 - places;
  Chars16 chars = (all & ~CharsBelow(first)) | (kBlanks & CharsBelow(first));
  if (negative) {
    const Chars16 at = static_cast<Chars16>(0xFF) << (8 * (first - 1));
    chars = (chars & ~at) | (static_cast<Chars16>('-') << (8 * (first - 1)));
  }
  // The field's integer places, then its places after a point.
  const Chars16 window = chars >> (8 * (16 - places - field.intPlaces));
  int length = field.intPlaces;
  Chars16 shown = window;
  if (field.fracPlaces >= 1) {
    const Chars16 integers = CharsBelow(field.intPlaces);
    shown = (window & integers) | (static_cast<Chars16>('.') << (8 * field.intPlaces)) | ((window & ~integers) << 8);
    length += 1 + places;
  }
  std::memcpy(text.out + text.length, &shown, 16);
  text.length += static_cast<std::size_t>(length);
  return true;
}

constexpr std::uint64_t kBlanks8 = static_cast<std::uint64_t>(kBlanks);

// A field of 1 to 8 integer places and up to 8 places after the point,
// for a value below 2^27 that RoundedPlaces rounds and whose whole part
// fits: the whole part and the places are eight digits each, converted
// side by side, and the field is two 8-char stores and the point. The
// value's own whole part, floor(|v|), is Q's but where the places round up
// to a unit. 0, with nothing written, when the field takes another way;
// `out` needs room for 17 chars.
inline std::size_t ShortFixedField(Real value, const NumericField& field, char* out) {
  const int places = field.fracPlaces > 0 ? field.fracPlaces - 1 : 0;
  const int integerPlaces = field.intPlaces;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  // Below 2^27 > 10^8: binary exponents up to 3.
  const int binaryExponent = static_cast<int>((bits >> 23) & 0xFFu) - 150;
  std::uint64_t rounded = 0;
  if (binaryExponent > 3 || integerPlaces < 1 || integerPlaces > 8 || !RoundedPlaces(bits, places, rounded)) return 0;
  const std::uint64_t significand = (bits & 0x7FFFFFu) | 0x800000u;
  const std::uint64_t unit = kTens.power[places];
  std::uint64_t whole = binaryExponent >= 0   ? significand << binaryExponent
                        : binaryExponent < -23 ? 0
                                               : significand >> -binaryExponent;
  std::uint64_t fraction = rounded - whole * unit;
  if (fraction >= unit) {
    ++whole;
    fraction -= unit;
  }
  // The whole part's digits, else the units' '0' where a place is left
  // for it beside the sign; before them blanks, and the sign just before.
  const bool negative = (bits >> 31) != 0;
  const int sign = negative ? 1 : 0;
  const int digits = whole == 0 ? (integerPlaces - sign >= 1 ? 1 : 0) : DigitCount(whole);
  // Fitting, the whole part has at most 8 digits.
  const int lead = integerPlaces - digits - sign;
  if (lead < 0) return 0;
  std::uint64_t integers = EightDigits(static_cast<std::uint32_t>(whole)) >> (8 * (8 - integerPlaces));
  // Fewer than 8 chars go before the digits: at most 7, or 8 - 1 with the sign.
  const std::uint64_t before = (std::uint64_t{1} << (8 * (lead + sign))) - 1;
  integers = (integers & ~before) | (kBlanks8 & before);
  if (negative) integers ^= static_cast<std::uint64_t>(' ' ^ '-') << (8 * lead);
  std::memcpy(out, &integers, 8);
  if (field.fracPlaces < 1) return static_cast<std::size_t>(integerPlaces);
  out[integerPlaces] = '.';
  // The last `places` of fraction's eight digits; none for a bare point.
  const std::uint64_t placeChars =
      places == 0 ? 0 : EightDigits(static_cast<std::uint32_t>(fraction)) >> (8 * (8 - places));
  std::memcpy(out + integerPlaces + 1, &placeChars, 8);
  return static_cast<std::size_t>(integerPlaces + 1 + places);
}

// The fixed form from the value rounded in one step; false when the record
// path is to form it.
bool PutDirectFixedForm(FieldText& text, Real value, const NumericField& field) {
  const int places = field.fracPlaces > 0 ? field.fracPlaces - 1 : 0;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  std::uint64_t rounded = 0;
  if (!RoundedPlaces(bits, places, rounded)) return false;
  // The 16 digits of Q, leading zeros included, the first in the lowest byte.
  const Chars16 all = static_cast<Chars16>(EightDigits(static_cast<std::uint32_t>(rounded / 100000000u))) |
                      (static_cast<Chars16>(EightDigits(static_cast<std::uint32_t>(rounded % 100000000u))) << 64);
  // For Q = 0 no digit stands before the point and every place is a '0'.
  const int count = DigitCount(rounded);
  const bool negative = (bits >> 31) != 0;
  if (PutFittingField(text, negative, count, all, field)) return true;
  return PutFixedDigits(text, negative, count - places, DigitWindow(all, 16 - count), field);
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

namespace {

// Every field that ShortFixedField does not form.
[[gnu::noinline]] std::size_t FormatOtherField(Real value, const NumericField& field, char* out,
                                               std::size_t capacity) {
  FieldText text{out, capacity};
  if (!field.exponentForm && PutDirectFixedForm(text, value, field)) return text.Written();
  DecimalDigitsRecord record = DecimalDigits(value);
  if (field.exponentForm)
    PutExponentForm(text, record, field, /*overflow=*/false);
  else
    PutFixedForm(text, value, record, field);
  return text.Written();
}

}  // namespace

std::size_t FormatNumericField(Real value, const NumericField& field, char* out, std::size_t capacity) {
  if (!field.exponentForm && capacity >= 17) {
    const std::size_t length = ShortFixedField(value, field, out);
    if (length != 0) return length;
  }
  return FormatOtherField(value, field, out, capacity);
}

std::size_t FormatTextField(const char* text, std::size_t length, int width, char* out) {
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
  const std::size_t shown = std::min(length, w);
  std::copy(text, text + shown, out);
  std::fill(out + shown, out + w, ' ');
  return w;
}

std::size_t ShortestText(Real value, char* out, std::size_t capacity) {
  const std::to_chars_result result = std::to_chars(out, out + capacity, value);
  return result.ec == std::errc{} ? static_cast<std::size_t>(result.ptr - out) : 0;
}
