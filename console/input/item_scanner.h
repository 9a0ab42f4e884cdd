#pragma once
// The item rules of prompted input and of the data records: one scanner for
// text items, decimal numbers, hexadecimal and octal numbers and their type
// characters. ScanLine applies it to a typed line; DataRecords to records.
#include <cstddef>
#include <cstdint>

#include "console/number/real_arithmetic.h"
#include "console/base/text.h"

enum class ItemKind { TextItem, RealItem };

// Values scanned from a line wait here until the whole line has fitted.
struct StagedValues {
  static constexpr int kMaxItems = 3;
  Real numbers[kMaxItems];
  Text texts[kMaxItems];
};

enum class ScanOutcome { Accepted, Rejected, Error };

struct ScanResult {
  ScanOutcome outcome;
  int errorNumber;  // kErrorOverflow or kErrorTypeMismatch with Error, else 0
};

// Scans a typed line against the items asked for; item i goes to
// staged.numbers[i] or staged.texts[i] by its kind. Never raises: the
// caller prints the messages and asks again.
ScanResult ScanLine(const char* line, std::size_t length, const ItemKind* kinds, int itemCount,
                    StagedValues& staged);

// Where the scanner stands in a line or record.
struct ScanPosition {
  const char* chars;
  std::size_t length;
  std::size_t next;
};

// Scans one item of the given kind, from the blanks before it up to the
// character after it (after a number's type character); the value goes to
// number or text by kind. Returns 0, kErrorOverflow or kErrorTypeMismatch.
int ScanItem(ScanPosition& at, ItemKind kind, Real& number, Text& text);

enum class Terminator { Comma, End, Other };

// Skips blanks and tells what ends the item; a comma is consumed, any other
// character is left where it stands.
Terminator ScanTerminator(ScanPosition& at);

// A decimal number as the conversion takes it: the kept digits padded to
// 19 and the power of ten (see DecimalToReal).
struct ScannedDecimal {
  std::uint64_t digits = 0;
  int exponent = 0;
  bool negative = false;
};

// Reads the whole text as one decimal number in the scanner's plain form:
// [sign], digits with at most one point (a lone point reads as 0, as in a
// typed line), then optionally E, e, D or d, [sign] and digits; nothing
// passed over inside, the digits kept and dropped as an item's are. False
// when anything else stands in the text, before, inside or after it.
[[nodiscard]] bool ScanWholeDecimal(const char* text, std::size_t length, ScannedDecimal& decimal);
