#include "dialogue/command_line.h"

#include <getopt.h>

#include <cctype>
#include <cstring>

#include "console/input/item_scanner.h"
#include "gasdata/gas_table.h"

namespace {

// The options in the order the usage lists them; each value option has
// its own code, so that one given twice can be told.
enum Option : int {
  kGas = 256,
  kTemperature,
  kVolume,
  kPressure,
  kMass,
  kRange,
  kCsv,
  kGases,
  kHelp,
  kVersion,
  kOptionCount
};

constexpr option kOptions[] = {
    {"gas", required_argument, nullptr, kGas},
    {"temperature", required_argument, nullptr, kTemperature},
    {"volume", required_argument, nullptr, kVolume},
    {"pressure", required_argument, nullptr, kPressure},
    {"mass", required_argument, nullptr, kMass},
    {"range", required_argument, nullptr, kRange},
    {"csv", no_argument, nullptr, kCsv},
    {"gases", no_argument, nullptr, kGases},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

const char* OptionName(int code) { return kOptions[code - kGas].name; }

std::string Quoted(const char* text) { return std::string("'") + text + "'"; }

// Lower case, a hyphen read as a blank: the form names are compared in.
std::string Folded(const char* text, std::size_t length) {
  std::string folded(text, length);
  for (char& c : folded) c = c == '-' ? ' ' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

}  // namespace

int GasNamed(const char* text) {
  const std::size_t length = std::strlen(text);
  if (length >= 1 && length <= 2 && std::isdigit(static_cast<unsigned char>(text[0])) &&
      std::isdigit(static_cast<unsigned char>(text[length - 1]))) {
    const int number = length == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
    return number >= 1 && number <= GasTable::kRows ? number : 0;
  }
  SessionState table;
  LoadGasTable(table);
  const std::string wanted = Folded(text, length);
  for (int number = 1; number <= GasTable::kRows; ++number) {
    const Text& name = table.Gases.Row(number).Name;
    if (Folded(name.data(), name.size()) == wanted) return number;
  }
  return 0;
}

bool ScanValues(const char* text, Real* values, int count) {
  const std::size_t length = std::strlen(text);
  if (std::strspn(text, " ") == length) return false;
  const ItemKind kinds[StagedValues::kMaxItems] = {ItemKind::RealItem, ItemKind::RealItem, ItemKind::RealItem};
  StagedValues staged;
  if (ScanLine(text, length, kinds, count, staged).outcome != ScanOutcome::Accepted) return false;
  for (int i = 0; i < count; ++i) values[i] = staged.numbers[i];
  return true;
}

bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& refusal) {
  line = CommandLine{};
  const char* given[kOptionCount] = {};
  bool seen[kOptionCount] = {};
  // Messages are ours; a leading '+' stops at the first operand, a ':'
  // tells a missing value from an unknown option.
  opterr = 0;
  optind = 0;  // a fresh scan, also when called again
  for (;;) {
    const int previous = optind;
    const int code = getopt_long(argc, argv, "+:", kOptions, nullptr);
    if (code == -1) break;
    if (code == '?' || code == ':') {
      const char* text = argv[optind > previous ? optind - 1 : previous];
      if (code == ':') {
        refusal = std::string("option ") + Quoted(text) + " needs a value";
      } else {
        refusal = std::string("unknown option ") + Quoted(text) + " (see tarvolin --help)";
      }
      return false;
    }
    if (seen[code]) {
      refusal = std::string("--") + OptionName(code) + " is given twice";
      return false;
    }
    seen[code] = true;
    given[code] = optarg;
  }
  if (optind < argc) {
    refusal = std::string("unexpected argument ") + Quoted(argv[optind]) + " (see tarvolin --help)";
    return false;
  }

  const bool anyValue = seen[kGas] || seen[kTemperature] || seen[kVolume] || seen[kPressure] || seen[kMass] ||
                        seen[kRange];
  if (seen[kHelp] || seen[kVersion]) {
    if (seen[kHelp] && seen[kVersion]) {
      refusal = "give --help or --version, not both";
      return false;
    }
    const char* alone = seen[kHelp] ? "--help" : "--version";
    if (anyValue || seen[kCsv] || seen[kGases]) {
      refusal = std::string(alone) + " takes no other option";
      return false;
    }
    line.request = seen[kHelp] ? Request::Help : Request::Version;
    return true;
  }
  if (seen[kGases]) {
    if (anyValue) {
      refusal = "--gases takes no value options (only --csv)";
      return false;
    }
    line.request = Request::Gases;
    line.csv = seen[kCsv];
    return true;
  }
  if (!anyValue) {
    if (seen[kCsv]) {
      refusal = "--csv needs a state to compute (--gas, --temperature or --range, and two values)";
      return false;
    }
    return true;  // the dialogue
  }

  // A state: the gas, a temperature or a range, and two of the values.
  if (!seen[kGas]) {
    refusal = "a state needs --gas";
    return false;
  }
  line.gasNumber = GasNamed(given[kGas]);
  if (line.gasNumber == 0) {
    refusal = std::string("--gas: unknown gas ") + Quoted(given[kGas]) + " (see tarvolin --gases)";
    return false;
  }
  if (seen[kRange] && seen[kTemperature]) {
    refusal = "--range stands in place of --temperature: give one of them";
    return false;
  }
  if (!seen[kRange] && !seen[kTemperature]) {
    refusal = "a state needs --temperature or --range";
    return false;
  }
  if (seen[kTemperature] && !ScanValues(given[kTemperature], &line.temperature, 1)) {
    refusal = std::string("--temperature: ") + Quoted(given[kTemperature]) + " is not a number";
    return false;
  }
  if (seen[kRange]) {
    Real range[3];
    if (!ScanValues(given[kRange], range, 3)) {
      refusal = std::string("--range: ") + Quoted(given[kRange]) + " is not START,STOP,STEP";
      return false;
    }
    line.rangeStart = range[0];
    line.rangeStop = range[1];
    line.increment = range[2];
  }
  const struct {
    Option option;
    Real* value;
  } values[] = {{kVolume, &line.volume}, {kPressure, &line.pressureGauge}, {kMass, &line.mass}};
  int count = 0;
  for (const auto& v : values) {
    if (!seen[v.option]) continue;
    ++count;
    if (!ScanValues(given[v.option], v.value, 1)) {
      refusal = std::string("--") + OptionName(v.option) + ": " + Quoted(given[v.option]) + " is not a number";
      return false;
    }
  }
  if (count != 2) {
    refusal = "a state needs exactly two of --volume, --pressure and --mass";
    return false;
  }
  line.caseNumber = !seen[kMass] ? 1 : !seen[kPressure] ? 2 : 3;
  line.request = seen[kRange] ? Request::Table : Request::State;
  line.csv = seen[kCsv];
  return true;
}
