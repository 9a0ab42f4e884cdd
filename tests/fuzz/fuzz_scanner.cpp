// Properties of the item scanner and of DecimalToReal.
//
// Input layout (first byte, the selector):
//   bit 7 clear: a typed line. Items asked: 1 + (bits 0-1) % 3; item i is a
//     TextItem when bit 2+i is set, else a RealItem. The remaining bytes are
//     the line, cut at 255 characters as the line editor would.
//   bit 7 set: a direct conversion. Bit 0 the sign, bit 1 a zero mantissa,
//     bit 2 the full exponent range; then 8 bytes for the digits, 2 for the
//     exponent, 1 for the floating-point flags pending before the call.
//
// Checked for every line:
//   - the outcome and its error number agree (Error with 6 or 13, else 0);
//   - scanning the same line again into differently filled staging gives the
//     same outcome and, when accepted, the same values: nothing left over
//     from an earlier line leaks into a result;
//   - scanning raises no division-by-zero, invalid or overflow flag, which a
//     later store would take for a fault of its own;
//   - a line without double quotes behaves as its comma-separated pieces
//     scanned one at a time: the first piece that is not accepted decides,
//     and a count of commas that does not fit rejects the line.
// Checked for a direct conversion: the models below, and that the flags
// pending before the call stay and no fault flag is added.
// Checked for a line of one item, where the model below can read it:
//   - a decimal number gives the outcome and value of the conversion model;
//   - a hexadecimal or octal number, and a text item, give theirs.
//
// The conversion model. DecimalToReal multiplies the 19 kept digits by up to
// three stored extended powers of ten, rounding after each product, then
// rounds to double and to single. The model does that sequence in exact
// integer arithmetic (its stored powers are computed here, as the extended
// values nearest to the exact powers) and must agree bit for bit. It also
// rounds the exact value M * 10^E straight to double and then to single;
// where the product sequence's own rounding makes that differ (a hard case,
// a value within a hair of a rounding boundary), the two may differ by one
// unit in the last place, no more. Hard cases are counted and shown, not
// failed.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/number/decimal_to_real.h"
#include "console/base/errors.h"
#include "console/input/item_scanner.h"

namespace {

// ---------------------------------------------------------------------------
// A small unsigned big integer, enough for 10^n * 2^k and its roundings.

class BigInt {
 public:
  explicit BigInt(unsigned __int128 value = 0) {
    while (value != 0) {
      limbs_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }

  bool IsZero() const { return limbs_.empty(); }

  void MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }

  // Divides in place; returns the remainder.
  std::uint32_t DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint64_t current = (remainder << 32) | limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(current / divisor);
      remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
  }

  void ShiftLeft(int bits) {
    if (IsZero() || bits == 0) return;
    const int words = bits / 32, rest = bits % 32;
    std::vector<std::uint32_t> shifted(limbs_.size() + static_cast<std::size_t>(words) + 1, 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t part = std::uint64_t{limbs_[i]} << rest;
      shifted[i + static_cast<std::size_t>(words)] |= static_cast<std::uint32_t>(part);
      shifted[i + static_cast<std::size_t>(words) + 1] |= static_cast<std::uint32_t>(part >> 32);
    }
    limbs_ = shifted;
    Trim();
  }

  int BitLength() const {
    if (IsZero()) return 0;
    int top = 0;
    for (std::uint32_t last = limbs_.back(); last != 0; last >>= 1) ++top;
    return static_cast<int>(limbs_.size() - 1) * 32 + top;
  }

  bool Bit(int index) const {
    const std::size_t word = static_cast<std::size_t>(index / 32);
    return word < limbs_.size() && ((limbs_[word] >> (index % 32)) & 1u) != 0;
  }

  // Bits [from, from + 64) as an integer.
  std::uint64_t BitsFrom(int from) const {
    std::uint64_t value = 0;
    for (int i = 63; i >= 0; --i) value = (value << 1) | (Bit(from + i) ? 1u : 0u);
    return value;
  }

  // Compares the value of the low `bits` bits with 2^(bits-1): -1, 0 or 1.
  int CompareLowWithHalf(int bits) const {
    if (!Bit(bits - 1)) return -1;
    for (int i = bits - 2; i >= 0; --i)
      if (Bit(i)) return 1;
    return 0;
  }

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// A binary value m * 2^e with m < 2^64.
struct Binary {
  std::uint64_t m = 0;
  int e = 0;
  // The exponent of the leading bit; m must not be 0.
  int Top() const { return 63 - __builtin_clzll(m) + e; }
};

// Rounds q * 2^-k (plus a sticky amount below the last bit of q when sticky)
// to `precision` bits, nearest even, with units no smaller than 2^minimumUnit.
Binary RoundToPrecision(const BigInt& q, int k, bool sticky, int precision, int minimumUnit) {
  if (q.IsZero()) {
    if (sticky) std::abort();  // the callers give q enough bits
    return {};
  }
  const int top = q.BitLength() - 1 - k;
  int unit = top - (precision - 1);
  if (unit < minimumUnit) unit = minimumUnit;
  const int shift = unit + k;  // low bits of q that fall below the unit
  if (shift <= 0) {
    if (sticky) std::abort();
    return {q.BitsFrom(0) << -shift, unit};
  }
  std::uint64_t m = q.BitsFrom(shift);
  int compare = q.CompareLowWithHalf(shift);
  if (compare == 0 && sticky) compare = 1;
  if (compare > 0 || (compare == 0 && (m & 1u) != 0)) {
    ++m;
    if (precision == 64 ? m == 0 : m == (std::uint64_t{1} << precision)) {
      m = std::uint64_t{1} << (precision - 1);
      ++unit;
    }
  }
  if (m == 0) return {};
  return {m, unit};
}

Binary RoundBinary(const Binary& value, int precision, int minimumUnit) {
  if (value.m == 0) return {};
  return RoundToPrecision(BigInt(value.m), -value.e, false, precision, minimumUnit);
}

// The extended value nearest to 10^power.
Binary NearestExtendedPower(int power) {
  constexpr int kNoLimit = -100000;
  if (power >= 0) {
    BigInt q(1);
    for (int i = 0; i < power; ++i) q.MultiplySmall(10);
    return RoundToPrecision(q, 0, false, 64, kNoLimit);
  }
  const int k = 4 * -power + 128;
  BigInt q(1);
  q.ShiftLeft(k);
  bool sticky = false;
  for (int i = 0; i < -power; ++i) sticky |= q.DivideSmall(10) != 0;
  return RoundToPrecision(q, k, sticky, 64, kNoLimit);
}

struct ModelResult {
  bool overflow = false;
  std::uint32_t bits = 0;  // the Real, sign included
};

constexpr int kDoubleMinimumUnit = -1074;
constexpr int kSingleMinimumUnit = -149;

// Extended (or exact) value to double to single, with both overflow tests.
ModelResult FinishConversion(const Binary& value, bool negative) {
  ModelResult result;
  const Binary asDouble = RoundBinary(value, 53, kDoubleMinimumUnit);
  if (asDouble.m != 0 && asDouble.Top() >= 1024) {
    result.overflow = true;
    return result;
  }
  const Binary asSingle = RoundBinary(asDouble, 24, kSingleMinimumUnit);
  if (asSingle.m != 0 && asSingle.Top() >= 128) {
    result.overflow = true;
    return result;
  }
  const float magnitude = std::ldexp(static_cast<float>(asSingle.m), asSingle.e);
  const float single = negative ? -magnitude : magnitude;
  std::memcpy(&result.bits, &single, sizeof single);
  return result;
}

// The stored powers the product sequence multiplies by, by octal digit of
// |E| at weights 1, 8 and 64.
struct PowerTable {
  Binary positive[3][8];
  Binary negative[3][8];
  PowerTable() {
    for (int weight = 0, step = 1; weight < 3; ++weight, step *= 8)
      for (int digit = 1; digit <= 7; ++digit) {
        if (weight == 2 && digit > 5) break;
        positive[weight][digit] = NearestExtendedPower(digit * step);
        negative[weight][digit] = NearestExtendedPower(-digit * step);
      }
  }
};

const PowerTable& Powers() {
  static const PowerTable table;
  return table;
}

// Exponents far past the clamp act as the clamp; this keeps them in int.
int WithinInt(long long exponent) {
  return static_cast<int>(exponent < -100000 ? -100000 : exponent > 100000 ? 100000 : exponent);
}

// DecimalToReal's product sequence, in exact arithmetic.
ModelResult SequenceModel(std::uint64_t digits, int exponent, bool negative) {
  if (digits == 0) return {};
  if (exponent < -346) exponent = -346;
  if (exponent > 314) exponent = 314;
  const auto& table = exponent < 0 ? Powers().negative : Powers().positive;
  unsigned magnitude = static_cast<unsigned>(exponent < 0 ? -exponent : exponent);
  Binary value{digits, 0};
  for (int weight = 0; weight < 3; ++weight, magnitude >>= 3) {
    const unsigned digit = magnitude & 7u;
    if (digit == 0) continue;
    const Binary& power = table[weight][digit];
    const unsigned __int128 product = static_cast<unsigned __int128>(value.m) * power.m;
    value = RoundToPrecision(BigInt(product), -(value.e + power.e), false, 64, -100000);
  }
  return FinishConversion(value, negative);
}

// M * 10^E rounded straight to double, then to single.
ModelResult ExactModel(std::uint64_t digits, long long exponent, bool negative) {
  ModelResult result;
  if (digits == 0) return result;
  if (exponent > 330) {  // at least 10^348: past every double
    result.overflow = true;
    return result;
  }
  if (exponent < -360) {  // below 10^-341: under half the least double
    const float zero = negative ? -0.0f : 0.0f;
    std::memcpy(&result.bits, &zero, sizeof zero);
    return result;
  }
  BigInt q(digits);
  Binary value;
  if (exponent >= 0) {
    for (long long i = 0; i < exponent; ++i) q.MultiplySmall(10);
    value = RoundToPrecision(q, 0, false, 53, kDoubleMinimumUnit);
  } else {
    const int k = 1200 + 4 * static_cast<int>(-exponent);
    q.ShiftLeft(k);
    bool sticky = false;
    for (long long i = 0; i < -exponent; ++i) sticky |= q.DivideSmall(10) != 0;
    value = RoundToPrecision(q, k, sticky, 53, kDoubleMinimumUnit);
  }
  // Already a double; FinishConversion's rounding to double leaves it alone.
  return FinishConversion(value, negative);
}

std::uint32_t Bits(Real value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

[[noreturn]] void Fail(const char* what, const char* line, std::size_t length) {
  std::fprintf(stderr, "fuzz_scanner: %s\n  line (%zu bytes):", what, length);
  for (std::size_t i = 0; i < length; ++i) std::fprintf(stderr, " %02X", static_cast<unsigned char>(line[i]));
  std::fprintf(stderr, "\n");
  std::abort();
}

int hardCases = 0;

// The sequence model must match the product bit for bit; the exact model
// within one unit, counted as a hard case when it differs at all.
void CompareWithModels(std::uint64_t digits, long long exponent, bool negative, bool productOverflow,
                       std::uint32_t productBits, const char* line, std::size_t length) {
  const ModelResult sequence = SequenceModel(digits, WithinInt(exponent), negative);
  char message[200];
  if (sequence.overflow != productOverflow || (!productOverflow && sequence.bits != productBits)) {
    std::snprintf(message, sizeof message,
                  "conversion of %019llu E%lld%s: expected %s%08X, got %s%08X",
                  static_cast<unsigned long long>(digits), exponent, negative ? " negative" : "",
                  sequence.overflow ? "Overflow " : "", sequence.bits, productOverflow ? "Overflow " : "",
                  productBits);
    Fail(message, line, length);
  }
  const ModelResult exact = ExactModel(digits, exponent, negative);
  if (exact.overflow == sequence.overflow && exact.bits == sequence.bits) return;
  constexpr std::uint32_t kLargestSingle = 0x7F7FFFFF;
  const std::uint32_t a = exact.bits & 0x7FFFFFFF, b = sequence.bits & 0x7FFFFFFF;
  const bool oneUnit = (!exact.overflow && !sequence.overflow && (a > b ? a - b : b - a) == 1) ||
                       (exact.overflow && b == kLargestSingle) || (sequence.overflow && a == kLargestSingle);
  if (!oneUnit) {
    std::snprintf(message, sizeof message,
                  "exact rounding of %019llu E%lld gives %s%08X, more than one unit from %s%08X",
                  static_cast<unsigned long long>(digits), exponent, exact.overflow ? "Overflow " : "",
                  exact.bits, sequence.overflow ? "Overflow " : "", sequence.bits);
    Fail(message, line, length);
  }
  if (++hardCases <= 20)
    std::fprintf(stderr, "fuzz_scanner: hard case %019llu E%lld: sequence %08X, exact %08X\n",
                 static_cast<unsigned long long>(digits), exponent, sequence.bits, exact.bits);
}

// ---------------------------------------------------------------------------
// Models of one-item lines.

struct Expected {
  bool known = false;  // false: the model makes no claim about this line
  ScanOutcome outcome = ScanOutcome::Rejected;
  int errorNumber = 0;
  // For an accepted decimal number: the conversion's input, checked through
  // CompareWithModels. For radix numbers and texts: the value itself.
  bool decimal = false;
  std::uint64_t digits = 0;
  long long exponent = 0;
  bool negative = false;
  std::uint32_t bits = 0;
  const char* text = nullptr;
  std::size_t textLength = 0;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsIgnoredInNumber(char c) { return IsBlank(c) || c == '\r'; }
bool IsTypeCharacter(char c) { return c == '!' || c == '#' || c == '%' || c == '&' || c == '@'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool InDecimalForm(char c) {
  return IsDigit(c) || c == '.' || c == '+' || c == '-' || c == 'E' || c == 'e' || c == 'D' || c == 'd' ||
         IsIgnoredInNumber(c);
}

// What follows an accepted item must be blanks up to the end.
bool OnlyBlanks(const char* from, const char* end) {
  for (; from < end; ++from)
    if (!IsBlank(*from)) return false;
  return true;
}

Expected Outcome(ScanOutcome outcome, int errorNumber) {
  Expected expected;
  expected.known = true;
  expected.outcome = outcome;
  expected.errorNumber = errorNumber;
  return expected;
}

Expected DecimalLineModel(const char* line, std::size_t length) {
  const char* const end = line + length;
  // The number is everything up to the first character outside its form,
  // with the blanks inside it dropped.
  const char* stop = line;
  while (stop < end && InDecimalForm(*stop)) ++stop;
  char compact[256];
  std::size_t n = 0;
  for (const char* c = line; c < stop; ++c)
    if (!IsIgnoredInNumber(*c)) compact[n++] = *c;
  compact[n] = '\0';

  std::size_t i = 0;
  bool negative = false;
  if (compact[i] == '+' || compact[i] == '-') negative = compact[i++] == '-';
  long long pointAt = -1;  // digits before the point
  char digitsWritten[256];
  std::size_t digitCount = 0;
  for (; IsDigit(compact[i]) || (compact[i] == '.' && pointAt < 0); ++i) {
    if (compact[i] == '.') pointAt = static_cast<long long>(digitCount);
    else digitsWritten[digitCount++] = compact[i];
  }
  const bool hasPoint = pointAt >= 0;
  if (!hasPoint) pointAt = static_cast<long long>(digitCount);
  bool hasExponent = false;
  long long exponentValue = 0;
  if (compact[i] == 'E' || compact[i] == 'e' || compact[i] == 'D' || compact[i] == 'd') {
    hasExponent = true;
    ++i;
    bool exponentNegative = false;
    if (compact[i] == '+' || compact[i] == '-') exponentNegative = compact[i++] == '-';
    for (; IsDigit(compact[i]); ++i) {
      exponentValue = exponentValue * 10 + (compact[i] - '0');
      if (exponentValue > 32767) exponentValue = 32767;
    }
    if (exponentNegative) exponentValue = -exponentValue;
  }
  if (i != n) return {};  // not one well-formed number: no claim

  // The 19 kept digits and their power of ten.
  std::size_t first = 0;
  while (first < digitCount && digitsWritten[first] == '0') ++first;
  std::uint64_t m = 0;
  for (std::size_t k = 0; k < 19; ++k) {
    const std::size_t at = first + k;
    m = m * 10 + (at < digitCount ? static_cast<unsigned>(digitsWritten[at] - '0') : 0u);
  }
  if (first == digitCount) m = 0;
  const long long leadingPower = pointAt - 1 - static_cast<long long>(first);
  const long long exponent = leadingPower - 18 + exponentValue;

  // Overflow decides first; the model of the value says whether it happens.
  const ModelResult sequence = SequenceModel(m, WithinInt(exponent), negative);
  if (sequence.overflow) return Outcome(ScanOutcome::Error, kErrorOverflow);

  const char* after = stop;
  if (after < end && IsTypeCharacter(*after)) {
    const char type = *after++;
    // The whole digits as an integer, where they fit 38 digits.
    const std::size_t significant = digitCount - first;
    const long long fractionDigits = static_cast<long long>(digitCount) - pointAt;
    unsigned __int128 whole = 0;
    const bool wholeFits = significant <= 38;
    if (wholeFits)
      for (std::size_t k = first; k < digitCount; ++k) whole = whole * 10 + static_cast<unsigned>(digitsWritten[k] - '0');
    bool accepted = true;
    auto within = [&](unsigned __int128 largest) {
      return !hasPoint && !hasExponent && wholeFits && whole <= (negative ? largest + 1 : largest);
    };
    if (type == '%') accepted = within(32767);
    if (type == '&') accepted = within(2147483647);
    if (type == '@') {
      accepted = !hasExponent && fractionDigits <= 4;
      if (accepted && significant > 0) {
        accepted = wholeFits && significant + static_cast<std::size_t>(4 - fractionDigits) <= 38;
        if (accepted) {
          unsigned __int128 scaled = whole;
          for (long long k = fractionDigits; k < 4; ++k) scaled *= 10;
          const unsigned __int128 largest = 0x7FFFFFFFFFFFFFFFu;
          accepted = scaled <= (negative ? largest + 1 : largest);
        }
      }
    }
    if (!accepted) return Outcome(ScanOutcome::Error, kErrorTypeMismatch);
  }
  if (!OnlyBlanks(after, end)) return Outcome(ScanOutcome::Rejected, 0);
  Expected expected = Outcome(ScanOutcome::Accepted, 0);
  expected.decimal = true;
  expected.digits = m;
  expected.exponent = exponent;
  expected.negative = negative;
  return expected;
}

Expected RadixLineModel(const char* at, const char* end) {
  ++at;  // the ampersand
  int base = 8;
  if (at < end && (*at == 'H' || *at == 'h')) {
    base = 16;
    ++at;
  } else if (at < end && (*at == 'O' || *at == 'o')) {
    ++at;
  }
  bool minus = false;
  if (at < end && (*at == '+' || *at == '-')) minus = *at++ == '-';
  std::uint64_t value = 0;
  for (; at < end; ++at) {
    int digit = -1;
    if (IsDigit(*at)) digit = *at - '0';
    else if (*at >= 'a' && *at <= 'f') digit = *at - 'a' + 10;
    else if (*at >= 'A' && *at <= 'F') digit = *at - 'A' + 10;
    if (digit < 0 || digit >= base) break;
    value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    if (value > 0xFFFFFFFFu) return Outcome(ScanOutcome::Error, kErrorOverflow);
  }
  // Below 65536 a signed 16-bit integer, above it a signed 32-bit one; a
  // minus sign negates the unsigned value within 32 bits.
  long long integer;
  if (minus) integer = static_cast<long long>(value) <= 0x80000000LL ? -static_cast<long long>(value)
                                                                    : 0x100000000LL - static_cast<long long>(value);
  else if (value < 65536) integer = value >= 32768 ? static_cast<long long>(value) - 65536 : static_cast<long long>(value);
  else integer = value >= 0x80000000u ? static_cast<long long>(value) - 0x100000000LL : static_cast<long long>(value);
  if (at < end && IsTypeCharacter(*at)) {
    const char type = *at++;
    bool accepted = true;
    if (type == '%') accepted = value < 65536 || (integer >= -32768 && integer <= 32767);
    if (type == '&') accepted = minus ? value <= 0x80000000u : value < 0x80000000u;
    if (!accepted) return Outcome(ScanOutcome::Error, kErrorTypeMismatch);
  }
  if (!OnlyBlanks(at, end)) return Outcome(ScanOutcome::Rejected, 0);
  Expected expected = Outcome(ScanOutcome::Accepted, 0);
  const std::uint64_t magnitude = static_cast<std::uint64_t>(integer < 0 ? -integer : integer);
  const Binary rounded = RoundBinary(Binary{magnitude, 0}, 24, kSingleMinimumUnit);
  const float single = rounded.m == 0 ? 0.0f : std::ldexp(static_cast<float>(rounded.m), rounded.e);
  expected.bits = Bits(integer < 0 ? -single : single);
  return expected;
}

Expected RealLineModel(const char* line, std::size_t length) {
  const char* at = line;
  const char* const end = line + length;
  while (at < end && IsBlank(*at)) ++at;
  if (at < end && *at == '&') return RadixLineModel(at, end);
  return DecimalLineModel(line, length);
}

Expected TextLineModel(const char* line, std::size_t length) {
  const char* at = line;
  const char* const end = line + length;
  while (at < end && IsBlank(*at)) ++at;
  if (at < end && *at == '"') {
    const char* start = ++at;
    while (at < end && *at != '"') ++at;
    Expected expected = Outcome(ScanOutcome::Accepted, 0);
    expected.text = start;
    expected.textLength = static_cast<std::size_t>(at - start);
    if (at < end) ++at;
    if (!OnlyBlanks(at, end)) return Outcome(ScanOutcome::Rejected, 0);
    return expected;
  }
  if (std::memchr(at, ',', static_cast<std::size_t>(end - at)) != nullptr) return Outcome(ScanOutcome::Rejected, 0);
  const char* last = end;
  while (last > at && last[-1] == ' ') --last;
  Expected expected = Outcome(ScanOutcome::Accepted, 0);
  expected.text = at;
  expected.textLength = static_cast<std::size_t>(last - at);
  return expected;
}

// ---------------------------------------------------------------------------

const char* OutcomeName(ScanOutcome outcome) {
  switch (outcome) {
    case ScanOutcome::Accepted: return "Accepted";
    case ScanOutcome::Rejected: return "Rejected";
    case ScanOutcome::Error: return "Error";
  }
  return "?";
}

void FillStaging(StagedValues& staged, std::uint32_t pattern, char fill, std::size_t textLength) {
  for (int i = 0; i < StagedValues::kMaxItems; ++i) {
    std::memcpy(&staged.numbers[i], &pattern, sizeof pattern);
    std::memset(staged.texts[i].chars, fill, Text::kCapacity);
    staged.texts[i].length = static_cast<std::uint8_t>(textLength);
  }
}

bool SameItem(ItemKind kind, const StagedValues& a, const StagedValues& b, int i) {
  if (kind == ItemKind::RealItem) return Bits(a.numbers[i]) == Bits(b.numbers[i]);
  return a.texts[i].size() == b.texts[i].size() &&
         std::memcmp(a.texts[i].data(), b.texts[i].data(), a.texts[i].size()) == 0;
}

void CheckOutcome(const Expected& expected, const ScanResult& got, const char* line, std::size_t length) {
  if (got.outcome == expected.outcome && got.errorNumber == expected.errorNumber) return;
  char message[160];
  std::snprintf(message, sizeof message, "expected %s %d, got %s %d", OutcomeName(expected.outcome),
                expected.errorNumber, OutcomeName(got.outcome), got.errorNumber);
  Fail(message, line, length);
}

void CheckLine(const char* line, std::size_t length, const ItemKind* kinds, int count) {
  static StagedValues first, second;
  FillStaging(first, 0x7FC00001u, 'x', Text::kCapacity);
  FillStaging(second, 0xFF800000u, 'y', 0);

  ClearArithmeticFaults();
  const ScanResult a = ScanLine(line, length, kinds, count, first);
  if (ArithmeticFaultsPending())
    Fail("scanning left a division-by-zero, invalid or overflow flag raised", line, length);
  const ScanResult b = ScanLine(line, length, kinds, count, second);

  const bool errorAgrees = a.outcome == ScanOutcome::Error
                               ? (a.errorNumber == kErrorOverflow || a.errorNumber == kErrorTypeMismatch)
                               : a.errorNumber == 0;
  if (!errorAgrees) Fail("outcome and error number disagree", line, length);
  if (a.outcome != b.outcome || a.errorNumber != b.errorNumber)
    Fail("the same line scanned twice gave different outcomes", line, length);
  if (a.outcome == ScanOutcome::Accepted)
    for (int i = 0; i < count; ++i)
      if (!SameItem(kinds[i], first, second, i)) Fail("the same line scanned twice gave different values", line, length);

  // The line as its pieces, when no quote can hide a comma.
  if (count > 1 && std::memchr(line, '"', length) == nullptr) {
    Expected composed = Outcome(ScanOutcome::Accepted, 0);
    std::size_t start = 0;
    int item = 0;
    static StagedValues piece;
    for (; item < count; ++item) {
      const char* comma = static_cast<const char*>(std::memchr(line + start, ',', length - start));
      const std::size_t pieceEnd = comma != nullptr ? static_cast<std::size_t>(comma - line) : length;
      const ScanResult r = ScanLine(line + start, pieceEnd - start, &kinds[item], 1, piece);
      if (r.outcome != ScanOutcome::Accepted) {
        composed = Outcome(r.outcome, r.errorNumber);
        break;
      }
      if (a.outcome == ScanOutcome::Accepted) {
        const bool same = kinds[item] == ItemKind::RealItem
                              ? Bits(piece.numbers[0]) == Bits(first.numbers[item])
                              : piece.texts[0].size() == first.texts[item].size() &&
                                    std::memcmp(piece.texts[0].data(), first.texts[item].data(),
                                                piece.texts[0].size()) == 0;
        if (!same) Fail("an item's value differs from its piece scanned alone", line, length);
      }
      const bool last = item + 1 == count;
      if (comma == nullptr && !last) {  // too few items
        composed = Outcome(ScanOutcome::Rejected, 0);
        break;
      }
      if (comma != nullptr && last) {  // too many
        composed = Outcome(ScanOutcome::Rejected, 0);
        break;
      }
      start = pieceEnd + 1;
    }
    CheckOutcome(composed, a, line, length);
  }

  if (count != 1) return;
  const Expected expected = kinds[0] == ItemKind::RealItem ? RealLineModel(line, length) : TextLineModel(line, length);
  if (!expected.known) return;
  CheckOutcome(expected, a, line, length);
  if (a.outcome != ScanOutcome::Accepted) return;
  if (kinds[0] == ItemKind::TextItem) {
    if (first.texts[0].size() != expected.textLength ||
        std::memcmp(first.texts[0].data(), expected.text, expected.textLength) != 0)
      Fail("text item differs from the model", line, length);
  } else if (expected.decimal) {
    CompareWithModels(expected.digits, expected.exponent, expected.negative, false, Bits(first.numbers[0]), line,
                      length);
  } else if (Bits(first.numbers[0]) != expected.bits) {
    char message[80];
    std::snprintf(message, sizeof message, "radix number: expected %08X, got %08X", expected.bits,
                  Bits(first.numbers[0]));
    Fail(message, line, length);
  }
}

// The program's flags, as its fault checks read them: with the x87
// arithmetic the processor's, with the software arithmetic its own.
#if defined(TARVOLIN_SOFTWARE_ARITHMETIC)
constexpr int kProgramFlags = kSoftwareAllFlags;
constexpr int kEachProgramFlag[] = {kSoftwareDivisionByZero, kSoftwareInexact, kSoftwareInvalid, kSoftwareOverflow,
                                    kSoftwareUnderflow};
void RaiseProgramFlags(int flags) { RaiseSoftwareFlags(flags); }
#else
constexpr int kProgramFlags = FE_ALL_EXCEPT;
constexpr int kEachProgramFlag[] = {FE_DIVBYZERO, FE_INEXACT, FE_INVALID, FE_OVERFLOW, FE_UNDERFLOW};
void RaiseProgramFlags(int flags) { std::feraiseexcept(flags); }
#endif

void CheckConversion(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[12] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  const bool negative = (bytes[0] & 1) != 0;
  std::uint64_t seed = 0;
  for (int i = 0; i < 8; ++i) seed = (seed << 8) | bytes[1 + i];
  constexpr std::uint64_t kLowest = 1000000000000000000u;  // 10^18
  const std::uint64_t digits = (bytes[0] & 2) != 0 ? 0 : kLowest + seed % (9 * kLowest);
  const auto raw = static_cast<std::int16_t>((bytes[9] << 8) | bytes[10]);
  const int exponent = (bytes[0] & 4) != 0 ? raw : raw % 371;
  int pending = 0;
  for (int i = 0; i < 5; ++i)
    if ((bytes[11] >> i) & 1) pending |= kEachProgramFlag[i];

  ClearFaults(kProgramFlags);
  RaiseProgramFlags(pending);
  Real result = 12345.0f;
  const ConversionStatus status = DecimalToReal(digits, exponent, negative, result);
  const int after = RaisedFaults(kProgramFlags);
  ClearFaults(kProgramFlags);
  const char* line = reinterpret_cast<const char*>(data);
  // Inexact and underflow may be added; a pending flag must stay, and no
  // fault flag may appear, or a store's check would report the wrong fault.
  constexpr int kFaults = kCheckedFaults;
  if ((after & pending) != pending) Fail("DecimalToReal cleared a pending floating-point flag", line, size);
  if ((after & ~pending & kFaults) != 0) Fail("DecimalToReal raised a fault flag", line, size);
  CompareWithModels(digits, exponent, negative, status == ConversionStatus::Overflow, Bits(result), line, size);
}

}  // namespace

// The stored powers must be the nearest extended values, as the model's are.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  for (int weight = 0, step = 1; weight < 3; ++weight, step *= 8)
    for (int digit = 1; digit <= (weight == 2 ? 5 : 7); ++digit)
      for (int sign = -1; sign <= 1; sign += 2) {
        const int power = sign * digit * step;
        const Binary model = NearestExtendedPower(power);
        const ExtendedBits stored = BitsOfExtended(StoredPowerOfTenForTests(power));
        // 64 significant bits: the leading one is the integer bit.
        const ExtendedBits expected{static_cast<std::uint16_t>(model.Top() + 16383), model.m};
        if (!(stored == expected)) {
          std::fprintf(stderr,
                       "fuzz_scanner: stored power 10^%d is %04X:%016llX, the nearest extended value is "
                       "%04X:%016llX\n",
                       power, stored.signAndExponent, static_cast<unsigned long long>(stored.significand),
                       expected.signAndExponent, static_cast<unsigned long long>(expected.significand));
          std::abort();
        }
      }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if ((data[0] & 0x80) != 0) {
    CheckConversion(data, size);
    return 0;
  }
  const int count = 1 + (data[0] & 3) % 3;
  ItemKind kinds[StagedValues::kMaxItems];
  for (int i = 0; i < count; ++i) kinds[i] = ((data[0] >> (2 + i)) & 1) != 0 ? ItemKind::TextItem : ItemKind::RealItem;
  std::size_t length = size - 1;
  if (length > Text::kCapacity) length = Text::kCapacity;
  CheckLine(reinterpret_cast<const char*>(data + 1), length, kinds, count);
  return 0;
}
