#include "cli/quantity_text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

#include "cli/quoted_text.h"
#include "console/input/item_scanner.h"
#include "console/number/decimal_to_real.h"
#include "eos/state_computation.h"
#include "gasdata/gas_table.h"

namespace {

// From a number in a unit to the program's unit, in extended precision.
using ToProgramUnit = Extended (*)(Extended);

struct Unit {
  const char* name;
  ToProgramUnit convert;  // null for the program's own unit, which comes first
};

// The program's own constants, as the Reals it holds them in: one psi in
// pascals and the atmosphere in psi.
constexpr Extended kPascalsPerPsi = static_cast<Extended>(6894.757f);
constexpr Extended kAtmosphere = static_cast<Extended>(kAtmospherePsi);

// The exact definitions, each the extended value nearest to it (273.15 is
// the engine's kZeroCelsiusKelvin): 459.67 (0 deg F in deg R),
// 28.316846592 (litres in a cubic foot, 0.3048^3 m3) and 453.59237 (grams
// in a pound).
constexpr Extended kZeroFahrenheitRankine = ExtendedFromBits(0x4007, 0xE5D5C28F5C28F5C3u);
constexpr Extended kLitresPerCubicFoot = ExtendedFromBits(0x4003, 0xE288E6DDB3E995CAu);
constexpr Extended kGramsPerPound = ExtendedFromBits(0x4007, 0xE2CBD2C7B890D5A6u);

// Every conversion is one formula, evaluated in the order written.
constexpr Unit kTemperatureUnits[] = {
    {"F", nullptr},
    {"C", [](Extended x) { return x * 9 / 5 + 32; }},
    // The exact kelvin scale: a kelvin given by the user means the SI one.
    {"K", [](Extended x) { return (x - kZeroCelsiusKelvin) * 9 / 5 + 32; }},
    {"R", [](Extended x) { return x - kZeroFahrenheitRankine; }},
};

// Differences: the scales' offsets cancel.
constexpr Unit kTemperatureStepUnits[] = {
    {"F", nullptr},
    {"C", [](Extended x) { return x * 9 / 5; }},
    {"K", [](Extended x) { return x * 9 / 5; }},
    {"R", [](Extended x) { return x; }},
};

// The program's pressure is gauge: absolute units give up one atmosphere.
constexpr Unit kPressureUnits[] = {
    {"psig", nullptr},
    {"psia", [](Extended x) { return x - kAtmosphere; }},
    {"Pa", [](Extended x) { return x / kPascalsPerPsi - kAtmosphere; }},
    {"kPa", [](Extended x) { return x * 1000 / kPascalsPerPsi - kAtmosphere; }},
    {"MPa", [](Extended x) { return x * 1000000 / kPascalsPerPsi - kAtmosphere; }},
    {"bar", [](Extended x) { return x * 100000 / kPascalsPerPsi - kAtmosphere; }},
    {"barg", [](Extended x) { return x * 100000 / kPascalsPerPsi; }},
    {"atm", [](Extended x) { return x * kAtmosphere - kAtmosphere; }},
};

constexpr Unit kVolumeUnits[] = {
    {"L", nullptr},
    {"mL", [](Extended x) { return x / 1000; }},
    {"cm3", [](Extended x) { return x / 1000; }},
    {"m3", [](Extended x) { return x * 1000; }},
    {"ft3", [](Extended x) { return x * kLitresPerCubicFoot; }},
};

constexpr Unit kMassUnits[] = {
    {"g", nullptr},
    {"kg", [](Extended x) { return x * 1000; }},
    {"lb", [](Extended x) { return x * kGramsPerPound; }},
};

std::span<const Unit> UnitsOf(Dimension dimension) {
  switch (dimension) {
    case Dimension::Temperature: return kTemperatureUnits;
    case Dimension::TemperatureStep: return kTemperatureStepUnits;
    case Dimension::Pressure: return kPressureUnits;
    case Dimension::Volume: return kVolumeUnits;
    case Dimension::Mass: return kMassUnits;
  }
  return {};
}

const char* DimensionName(Dimension dimension) {
  switch (dimension) {
    case Dimension::Temperature: return "a temperature";
    case Dimension::TemperatureStep: return "a temperature step";
    case Dimension::Pressure: return "a pressure";
    case Dimension::Volume: return "a volume";
    case Dimension::Mass: return "a mass";
  }
  return "";
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char LowerCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view WithoutBlanksAround(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::size_t DigitsFrom(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i - start;
}

// The length of the number the text starts with, 0 when it starts with
// none or a broken one: [sign] digits [. digits] [(e|E) [sign] digits], a
// digit at least in the mantissa and in the exponent. The letters that
// mark an exponent in the dialogue's numbers, E and D, open one whenever
// they follow the mantissa directly (no unit starts with either); only E
// is taken here, so "1e" and "1D2" are broken numbers, not 1 in a unit.
std::size_t NumberLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t mantissaDigits = DigitsFrom(text, i);
  if (i < text.size() && text[i] == '.') mantissaDigits += DigitsFrom(text, ++i);
  if (mantissaDigits == 0) return 0;
  if (i < text.size() && (text[i] == 'd' || text[i] == 'D')) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (DigitsFrom(text, i) == 0) return 0;
  }
  return i;
}

// A unit is written as one word: a letter, then letters and digits.
bool IsWord(std::string_view text) {
  if (text.empty() || !IsLetter(text.front())) return false;
  for (const char c : text)
    if (!IsLetter(c) && !IsDigit(c)) return false;
  return true;
}

bool SameName(std::string_view written, std::string_view name) {
  if (written.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (LowerCase(written[i]) != LowerCase(name[i])) return false;
  return true;
}

const Unit* FindUnit(std::span<const Unit> units, std::string_view written) {
  for (const Unit& unit : units)
    if (SameName(written, unit.name)) return &unit;
  return nullptr;
}

// A Real limit in the shortest form that still names it (general format,
// `digits` significant digits, 0 for the shortest that reads back exactly).
std::string LimitText(Real limit, int digits) {
  char buffer[32];
  const std::to_chars_result written =
      digits == 0 ? std::to_chars(buffer, buffer + sizeof buffer, limit)
                  : std::to_chars(buffer, buffer + sizeof buffer, limit, std::chars_format::general, digits);
  return std::string(buffer, written.ptr);
}

bool NotANumber(std::string_view text, std::string& why) {
  why = QuotedText(text) + " is not a number";
  return false;
}

bool TooLarge(std::string_view text, std::string& why) {
  why = QuotedText(text) + " is out of range: a value's magnitude is at most " +
        LimitText(std::numeric_limits<Real>::max(), 0);
  return false;
}

bool TooSmall(std::string_view text, std::string& why) {
  // Two digits: the shortest form, 1e-45, would understate the least Real.
  why = QuotedText(text) + " is out of range: a value's magnitude other than 0 is at least " +
        LimitText(std::numeric_limits<Real>::denorm_min(), 2);
  return false;
}

// (2 - 2^-24) * 2^127: from here on rounding to single gives an infinity.
constexpr Extended kSingleOverflowBound = ExtendedFromBits(0x407E, 0xFFFFFF8000000000u);

}  // namespace

bool ReadQuantity(std::string_view text, Dimension dimension, Quantity& quantity, std::string& why) {
  const std::string_view given = WithoutBlanksAround(text);
  const std::size_t numberLength = NumberLength(given);
  if (numberLength == 0) return NotANumber(text, why);
  const std::string_view number = given.substr(0, numberLength);
  const std::string_view unitName = WithoutBlanksAround(given.substr(numberLength));

  const std::span<const Unit> units = UnitsOf(dimension);
  const Unit* unit = &units.front();
  if (!unitName.empty()) {
    if (!IsWord(unitName)) return NotANumber(text, why);
    unit = FindUnit(units, unitName);
    if (unit == nullptr) {
      why = "unknown unit " + QuotedText(unitName) + " for " + DimensionName(dimension) + " (units: " +
            UnitList(dimension) + ")";
      return false;
    }
  }

  // The grammar above is narrower than the scanner's plain form, so the
  // scanner reads every number it lets through.
  ScannedDecimal decimal;
  if (!ScanWholeDecimal(number.data(), number.size(), decimal)) return NotANumber(text, why);
  Quantity read;
  read.exact = DecimalToExtended(decimal.digits, decimal.exponent, decimal.negative);

  if (unit->convert == nullptr) {
    // The dialogue's own conversion of the scanner's digits, so that a
    // number typed there and given here is one and the same Real.
    if (DecimalToReal(decimal.digits, decimal.exponent, decimal.negative, read.value) == ConversionStatus::Overflow)
      return TooLarge(text, why);
  } else {
    read.exact = unit->convert(read.exact);
    // Tested before the rounding, which then raises no overflow flag.
    if (Abs(read.exact) >= kSingleOverflowBound) return TooLarge(text, why);
    read.value = static_cast<Real>(read.exact);
  }
  if (read.value == 0 && read.exact != 0) return TooSmall(text, why);
  quantity = read;
  return true;
}

const char* UnitList(Dimension dimension) {
  switch (dimension) {
    case Dimension::Temperature:
    case Dimension::TemperatureStep: return "F, C, K, R";
    case Dimension::Pressure: return "psig, psia, Pa, kPa, MPa, bar, barg, atm";
    case Dimension::Volume: return "L, mL, cm3, m3, ft3";
    case Dimension::Mass: return "g, kg, lb";
  }
  return "";
}
