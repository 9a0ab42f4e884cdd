#pragma once
// A fast path of FormatNumericField, inline in it: the fixed fields of 1 to
// 8 integer places and up to 8 places after the point, for a normal value
// below 2^27, formed from the value's whole part and its rounded places in
// two 8-char stores and the point. It equals the 16-digit record rounded
// again at the field's last place, as every other field is formed:
// NumericFieldExamples.SameAsTheRoundedRecordOnAStrideOfAllPatterns in
// tests/console/number/number_format_test.cpp on a stride of the patterns,
// and every Real in every field shape in the exhaustive checks
// (--only=fields). It pays for itself in the range table's rows
// (bench/README.md, the numeric fields).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/number/decimal_digits.h"
#include "console/number/decimal_places.h"
#include "console/number/number_format.h"

inline constexpr std::uint64_t kBlanks8 = 0x2020202020202020u;  // eight ' '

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
