#include "console/input/item_scanner.h"

#include <array>
#include <cassert>
#include <cstdint>

#include "console/number/decimal_to_real.h"
#include "console/base/errors.h"

namespace {

// Blanks between items and before terminators.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Inside a decimal number a carriage return is passed over as well.
bool IsIgnoredInNumber(char c) { return IsBlank(c) || c == '\r'; }

bool AtEnd(const ScanPosition& at) { return at.next >= at.length; }

char Peek(const ScanPosition& at) { return at.chars[at.next]; }

void SkipBlanks(ScanPosition& at) {
  while (!AtEnd(at) && IsBlank(Peek(at))) ++at.next;
}

void SkipIgnoredInNumber(ScanPosition& at) {
  while (!AtEnd(at) && IsIgnoredInNumber(Peek(at))) ++at.next;
}

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// The value of c as a digit of the base, or -1.
int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < base ? value : -1;
}

int ScanTextItem(ScanPosition& at, Text& text) {
  SkipBlanks(at);
  if (!AtEnd(at) && Peek(at) == '"') {
    // Quoted: up to the next quote or the end; the closing quote is used up.
    const std::size_t start = ++at.next;
    while (!AtEnd(at) && Peek(at) != '"') ++at.next;
    text.Assign(at.chars + start, at.next - start);
    if (!AtEnd(at)) ++at.next;
    return 0;
  }
  const std::size_t start = at.next;
  while (!AtEnd(at) && Peek(at) != ',') ++at.next;
  std::size_t end = at.next;
  while (end > start && at.chars[end - 1] == ' ') --end;  // spaces only: a trailing tab stays
  text.Assign(at.chars + start, end - start);
  return 0;
}

// What a decimal number item wrote, as far as the conversion and the type
// characters need it.
struct DecimalForm {
  bool negative = false;
  std::uint64_t keptDigits = 0;  // the first 19 significant digits, not padded
  int keptCount = 0;
  long long significantCount = 0;  // dropped digits included
  long long pointShift = 0;        // keptDigits * 10^pointShift is the mantissa
  long long fractionDigits = 0;    // every digit after the point, zeros included
  bool hasPoint = false;
  bool hasExponent = false;
  int exponent = 0;  // as typed, its magnitude stopped at 32767
};

constexpr int kExponentLimit = 32767;

void ScanMantissaDigit(int digit, DecimalForm& form) {
  if (form.hasPoint) ++form.fractionDigits;
  if (digit == 0 && form.significantCount == 0) {
    if (form.hasPoint) --form.pointShift;  // a leading zero after the point only scales
    return;
  }
  ++form.significantCount;
  if (form.keptCount < kKeptDigits) {
    form.keptDigits = form.keptDigits * 10 + static_cast<unsigned>(digit);
    ++form.keptCount;
    if (form.hasPoint) --form.pointShift;
  } else if (!form.hasPoint) {
    ++form.pointShift;  // dropped, not rounded, but it still counts for the magnitude
  }
}

void ScanExponentDigit(int digit, int& magnitude) {
  magnitude = magnitude * 10 + digit;
  if (magnitude > kExponentLimit) magnitude = kExponentLimit;
}

// The plain form [sign]digits[.digits][mark[sign]digits] with nothing
// passed over inside, as nearly every number is typed: the same steps as
// ScanDecimalForm without a test for blanks at every character. Leaves
// `at` and `form` untouched and returns false where anything else stands
// (a blank or carriage return inside or just after the number, a mark
// without digits), so the general rules decide those.
bool ScanPlainDecimalForm(ScanPosition& at, DecimalForm& form) {
  const char* const chars = at.chars;
  const std::size_t length = at.length;
  std::size_t i = at.next;
  DecimalForm plain;
  if (i < length && (chars[i] == '+' || chars[i] == '-')) plain.negative = chars[i++] == '-';
  const std::size_t mantissaStart = i;
  for (; i < length; ++i) {
    const char c = chars[i];
    if (IsDecimalDigit(c)) {
      ScanMantissaDigit(c - '0', plain);
    } else if (c == '.' && !plain.hasPoint) {
      plain.hasPoint = true;
    } else {
      break;
    }
  }
  if (i == mantissaStart) return false;
  if (i < length && (chars[i] == 'E' || chars[i] == 'e' || chars[i] == 'D' || chars[i] == 'd')) {
    plain.hasExponent = true;
    ++i;
    bool exponentNegative = false;
    if (i < length && (chars[i] == '+' || chars[i] == '-')) exponentNegative = chars[i++] == '-';
    if (i >= length || !IsDecimalDigit(chars[i])) return false;
    int magnitude = 0;
    for (; i < length && IsDecimalDigit(chars[i]); ++i) ScanExponentDigit(chars[i] - '0', magnitude);
    plain.exponent = exponentNegative ? -magnitude : magnitude;
  }
  if (i < length && IsIgnoredInNumber(chars[i])) return false;
  at.next = i;
  form = plain;
  return true;
}

// Sign, mantissa and exponent, blanks passed over throughout. Stops on the
// first character that does not fit, blanks before it skipped.
DecimalForm ScanDecimalForm(ScanPosition& at) {
  DecimalForm form;
  if (ScanPlainDecimalForm(at, form)) return form;
  SkipIgnoredInNumber(at);
  if (!AtEnd(at) && (Peek(at) == '+' || Peek(at) == '-')) {
    form.negative = Peek(at) == '-';
    ++at.next;
  }
  for (SkipIgnoredInNumber(at); !AtEnd(at); SkipIgnoredInNumber(at)) {
    const char c = Peek(at);
    if (IsDecimalDigit(c)) {
      ScanMantissaDigit(c - '0', form);
    } else if (c == '.' && !form.hasPoint) {
      form.hasPoint = true;
    } else {
      break;
    }
    ++at.next;
  }
  if (AtEnd(at)) return form;
  const char mark = Peek(at);
  if (mark != 'E' && mark != 'e' && mark != 'D' && mark != 'd') return form;
  // The letter is the exponent mark even with no digits after it.
  form.hasExponent = true;
  ++at.next;
  SkipIgnoredInNumber(at);
  bool exponentNegative = false;
  if (!AtEnd(at) && (Peek(at) == '+' || Peek(at) == '-')) {
    exponentNegative = Peek(at) == '-';
    ++at.next;
  }
  int magnitude = 0;
  for (SkipIgnoredInNumber(at); !AtEnd(at) && IsDecimalDigit(Peek(at)); SkipIgnoredInNumber(at)) {
    ScanExponentDigit(Peek(at) - '0', magnitude);
    ++at.next;
  }
  form.exponent = exponentNegative ? -magnitude : magnitude;
  return form;
}

// The power of ten for the padded 19-digit integer, kept within int; the
// conversion clamps it much further.
int PaddedExponent(const DecimalForm& form) {
  long long exponent = form.pointShift + form.exponent - (kKeptDigits - form.keptCount);
  if (exponent < -100000) exponent = -100000;
  if (exponent > 100000) exponent = 100000;
  return static_cast<int>(exponent);
}

constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, kKeptDigits + 1> powers{};
  powers[0] = 1;
  for (int i = 1; i <= kKeptDigits; ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

std::uint64_t PaddedDigits(const DecimalForm& form) {
  return form.keptDigits * kPowersOfTen[kKeptDigits - form.keptCount];
}

// A whole number written without point or exponent, within -limit-1..limit.
bool WholeNumberWithin(const DecimalForm& form, std::uint64_t limit) {
  if (form.hasPoint || form.hasExponent || form.significantCount > kKeptDigits) return false;
  return form.keptDigits <= (form.negative ? limit + 1 : limit);
}

// The at sign: without exponent, at most four decimals, and the value times
// 10000 within a signed 64-bit integer.
bool FitsCurrency(const DecimalForm& form) {
  constexpr long long kScaleDigits = 4;
  if (form.hasExponent || form.fractionDigits > kScaleDigits) return false;
  if (form.significantCount == 0) return true;
  if (form.significantCount + (kScaleDigits - form.fractionDigits) > kKeptDigits) return false;
  std::uint64_t scaled = form.keptDigits;
  for (long long i = form.fractionDigits; i < kScaleDigits; ++i) scaled *= 10;
  constexpr std::uint64_t kLargest = 0x7FFFFFFFFFFFFFFFu;
  return scaled <= (form.negative ? kLargest + 1 : kLargest);
}

// Tests the character after a number as a type character; an accepted one
// is consumed, any other character is left for the terminator test. Which
// ones the number fits (Fits: Integer, Long, Currency) is worked out only
// for the character that stands there.
template <typename Fits>
int ScanTypeCharacter(ScanPosition& at, const Fits& fits) {
  if (AtEnd(at)) return 0;
  bool accepted = false;
  switch (Peek(at)) {
    case '!':
    case '#': accepted = true; break;
    case '%': accepted = fits.Integer(); break;
    case '&': accepted = fits.Long(); break;
    case '@': accepted = fits.Currency(); break;
    default: return 0;
  }
  if (!accepted) return kErrorTypeMismatch;
  ++at.next;
  return 0;
}

struct DecimalFits {
  const DecimalForm& form;
  bool Integer() const { return WholeNumberWithin(form, 32767); }
  bool Long() const { return WholeNumberWithin(form, 2147483647); }
  bool Currency() const { return FitsCurrency(form); }
};

int ScanDecimalNumber(ScanPosition& at, Real& number) {
  const DecimalForm form = ScanDecimalForm(at);
  // The conversion comes first: an overflowing number reports Overflow
  // whatever type character follows it.
  if (DecimalToReal(PaddedDigits(form), PaddedExponent(form), form.negative, number) ==
      ConversionStatus::Overflow)
    return kErrorOverflow;
  return ScanTypeCharacter(at, DecimalFits{form});
}

// &H hexadecimal, &O octal, or & and octal digits from the next character.
// Nothing is passed over inside.
int ScanRadixNumber(ScanPosition& at, Real& number) {
  ++at.next;
  int base = 8;
  if (!AtEnd(at) && (Peek(at) == 'H' || Peek(at) == 'h')) {
    base = 16;
    ++at.next;
  } else if (!AtEnd(at) && (Peek(at) == 'O' || Peek(at) == 'o')) {
    ++at.next;
  }
  bool minus = false;
  if (!AtEnd(at) && (Peek(at) == '+' || Peek(at) == '-')) {
    minus = Peek(at) == '-';
    ++at.next;
  }
  constexpr std::uint64_t kLargest32 = 0xFFFFFFFFu;
  std::uint64_t unsignedValue = 0;
  while (!AtEnd(at)) {
    const int digit = DigitValue(Peek(at), base);
    if (digit < 0) break;
    unsignedValue = unsignedValue * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (unsignedValue > kLargest32) return kErrorOverflow;
    ++at.next;
  }
  const auto low32 = static_cast<std::uint32_t>(unsignedValue);
  std::int32_t value;
  if (minus) value = static_cast<std::int32_t>(0u - low32);
  else if (unsignedValue < 65536) value = static_cast<std::int16_t>(low32);  // 16-bit below 65536
  else value = static_cast<std::int32_t>(low32);
  number = static_cast<Real>(value);  // nearest even beyond 24 bits
  struct RadixFits {
    std::uint64_t unsignedValue;
    std::int32_t value;
    bool minus;
    bool Integer() const { return unsignedValue < 65536 || (value >= -32768 && value <= 32767); }
    bool Long() const { return minus ? unsignedValue <= 0x80000000u : unsignedValue < 0x80000000u; }
    bool Currency() const { return true; }
  };
  return ScanTypeCharacter(at, RadixFits{unsignedValue, value, minus});
}

}  // namespace

int ScanItem(ScanPosition& at, ItemKind kind, Real& number, Text& text) {
  if (kind == ItemKind::TextItem) return ScanTextItem(at, text);
  SkipBlanks(at);
  if (!AtEnd(at) && Peek(at) == '&') return ScanRadixNumber(at, number);
  return ScanDecimalNumber(at, number);
}

Terminator ScanTerminator(ScanPosition& at) {
  SkipBlanks(at);
  if (AtEnd(at)) return Terminator::End;
  if (Peek(at) != ',') return Terminator::Other;
  ++at.next;
  return Terminator::Comma;
}

ScanResult ScanLine(const char* line, std::size_t length, const ItemKind* kinds, int itemCount,
                    StagedValues& staged) {
  assert(itemCount >= 1 && itemCount <= StagedValues::kMaxItems);
  ScanPosition at{line, length, 0};
  for (int i = 0; i < itemCount; ++i) {
    const int error = ScanItem(at, kinds[i], staged.numbers[i], staged.texts[i]);
    if (error != 0) return {ScanOutcome::Error, error};
    // A comma always separates items: more items due need one, the last
    // item needs the end of the line.
    const Terminator terminator = ScanTerminator(at);
    const bool fits = (i + 1 < itemCount) ? terminator == Terminator::Comma : terminator == Terminator::End;
    if (!fits) return {ScanOutcome::Rejected, 0};
  }
  return {ScanOutcome::Accepted, 0};
}

bool ScanWholeDecimal(const char* text, std::size_t length, ScannedDecimal& decimal) {
  ScanPosition at{text, length, 0};
  DecimalForm form;
  if (!ScanPlainDecimalForm(at, form) || !AtEnd(at)) return false;
  decimal = {PaddedDigits(form), PaddedExponent(form), form.negative};
  return true;
}
