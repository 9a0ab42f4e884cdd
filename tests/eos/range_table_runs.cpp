/*
 * Runs one range table on redirected devices and records what it printed, how it ended and the
 * session it left, then compares two such records. RunRangeTable computes directly in the
 * outcome's own session and prints directly into its string, so the rows done before an exception
 * are kept. CompareOutcomes goes through output, ending and variables in that order and reports
 * the first difference as text. Reals are shown and compared by their bits, both there and in
 * DescribeInputs.
 */
#include "tests/eos/range_table_runs.h"

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "console/console.h"
#include "console/input/redirected_keys.h"
#include "console/program_ending.h"
#include "console/output/output_stream.h"
#include "dialogue/solver_lines.h"
#include "gasdata/gas_table.h"

namespace {

// Caught by its type in RunRangeTable, so reaching the bound is recorded as cutShort and not as an
// error ending.
struct OutputLimitReached {};

// Appends to a string owned by the caller, which must outlive it and must start no longer than the
// limit, or the room computed in Write would wrap around.
class BoundedOutput final : public OutputStream {
 public:
  explicit BoundedOutput(std::string& text) : text_(text) {}
  void Write(const char* bytes, std::size_t count) override {
    // With 65,530 of the 65,536 bytes used, a write of 6 still fits and returns, while a write of
    // 10 stores 6 and throws.
    if (count > kRangeTableOutputLimit - text_.size()) {
      // The part that fits is kept, so a run cut short holds exactly the limit in bytes, however
      // its writes were divided.
      text_.append(bytes, kRangeTableOutputLimit - text_.size());
      throw OutputLimitReached{};
    }
    text_.append(bytes, count);
  }
  void Flush() override {}

 private:
  std::string& text_;
};

struct NamedReal {
  const char* name;
  Real SessionState::*member;
};

// Every Real of the session; the size check below fails when one is added.
constexpr NamedReal kReals[] = {
    {"CaseNumber", &SessionState::CaseNumber},       {"Increment", &SessionState::Increment},
    {"RangeStart", &SessionState::RangeStart},       {"RangeStop", &SessionState::RangeStop},
    {"RangeLimit", &SessionState::RangeLimit},       {"RangeStep", &SessionState::RangeStep},
    {"Temperature", &SessionState::Temperature},     {"PressureGauge", &SessionState::PressureGauge},
    {"Volume", &SessionState::Volume},               {"Mass", &SessionState::Mass},
    {"LoopIndex", &SessionState::LoopIndex},         {"GasNumber", &SessionState::GasNumber},
    {"AtmospherePsi", &SessionState::AtmospherePsi}, {"PressureAtm", &SessionState::PressureAtm},
    {"TemperatureK", &SessionState::TemperatureK},   {"MolarVolume", &SessionState::MolarVolume},
    {"TermA", &SessionState::TermA},                 {"TermB", &SessionState::TermB},
    {"Epsilon", &SessionState::Epsilon},             {"GasConstant", &SessionState::GasConstant},
    {"Coef0", &SessionState::Coef0},                 {"Coef1", &SessionState::Coef1},
    {"Coef2", &SessionState::Coef2},                 {"Coef3", &SessionState::Coef3},
    {"Coef4", &SessionState::Coef4},                 {"Guess", &SessionState::Guess},
    {"Residual", &SessionState::Residual},           {"Slope", &SessionState::Slope},
    {"PressurePascal", &SessionState::PressurePascal},
};
static_assert(sizeof(SessionReals) == std::size(kReals) * sizeof(Real), "a session Real is missing from the comparison");

// The variables a table row writes.
constexpr Real SessionState::* kRowResults[] = {
    &SessionState::PressureGauge, &SessionState::Volume, &SessionState::Mass,    &SessionState::PressureAtm,
    &SessionState::TemperatureK,  &SessionState::MolarVolume, &SessionState::TermA, &SessionState::TermB,
    &SessionState::Epsilon,       &SessionState::Coef0,  &SessionState::Coef1,   &SessionState::Coef2,
    &SessionState::Coef3,         &SessionState::Coef4,  &SessionState::Guess,   &SessionState::Residual,
    &SessionState::Slope};

// Gives the bit pattern, then nine significant digits, enough to tell any two finite floats apart:
// 10 becomes "41200000 (10)".
std::string Hex(Real value) {
  char text[48];
  std::snprintf(text, sizeof text, "%08" PRIX32 " (%.9g)", std::bit_cast<std::uint32_t>(value),
                static_cast<double>(value));
  return text;
}

}  // namespace

void RunRangeTable(const RangeTableInputs& in, RowChecks checks, RangeTableOutcome& outcome) {
  // An outcome may be reused: this empties the string, whose length counts against the limit, and
  // zeroes the error fields.
  outcome = RangeTableOutcome{};
  SessionState& s = outcome.state;
  LoadGasTable(s);
  // This must come before the inputs are stored: the gauge pressure, volume and mass are in this
  // list too, and the assignments below have to win.
  for (Real SessionState::*member : kRowResults) s.*member = in.leftOver;
  s.GasNumber = static_cast<Real>(in.gas);
  s.CaseNumber = static_cast<Real>(in.caseNumber);
  s.Volume = in.volume;
  s.PressureGauge = in.pressureGauge;
  s.Mass = in.mass;
  s.RangeStart = in.start;
  s.RangeStop = in.stop;
  s.Increment = in.increment;

  MemoryInput noInput(nullptr, 0);
  RedirectedKeys keys(noInput);
  BoundedOutput output(outcome.output);
  Console console(ConsoleDevices{keys, output, true, true, nullptr, 25, 80});
  try {
    // The message is printed inside the try because it goes through the same bounded console and
    // can reach the limit as well.
    if (PrintTableRows(s, console, checks) == TableEnd::NotConverged) PrintNotConverged(console.printer);
  } catch (const OutputLimitReached&) {
    // Has to stand before the catch-all, which would otherwise hand the output bound to
    // CaughtEnding as if the program had ended.
    outcome.cutShort = true;
  } catch (...) {
    // Any ending, as the program's entry would take it.
    const ProgramEnding ending = CaughtEnding();
    outcome.raised = true;
    outcome.errorNumber = ending.errorNumber;
    outcome.exitStatus = ending.exitStatus;
    outcome.segment = ending.where.segment;
    outcome.offset = ending.where.offset;
  }
}

std::string CompareOutcomes(const RangeTableOutcome& fast, const RangeTableOutcome& checked) {
  if (fast.output != checked.output) {
    // When one output is a prefix of the other, this stops at the shorter length, so neither
    // substr below can start past its string's end.
    std::size_t at = 0;
    while (at < fast.output.size() && at < checked.output.size() && fast.output[at] == checked.output[at]) ++at;
    // Shows up to 80 bytes of context before the difference and 80 from it on: a difference at
    // byte 200 gives bytes 120 to 279.
    const std::size_t from = at < 80 ? 0 : at - 80;
    return "output differs at byte " + std::to_string(at) + ": fast ..." + fast.output.substr(from, 160) +
           "\n checked ..." + checked.output.substr(from, 160);
  }
  if (fast.cutShort != checked.cutShort || fast.raised != checked.raised)
    return "endings differ: fast " + std::string(fast.raised ? "error" : fast.cutShort ? "cut short" : "returned") +
           ", checked " + (checked.raised ? "error" : checked.cutShort ? "cut short" : "returned");
  // Without a raised error these fields are all still zero from the reset, so two runs that
  // returned agree here.
  if (fast.errorNumber != checked.errorNumber || fast.exitStatus != checked.exitStatus ||
      fast.segment != checked.segment || fast.offset != checked.offset) {
    char text[160];
    std::snprintf(text, sizeof text, "errors differ: fast %u status %u at %04X:%04X, checked %u status %u at %04X:%04X",
                  fast.errorNumber, fast.exitStatus, fast.segment, fast.offset, checked.errorNumber,
                  checked.exitStatus, checked.segment, checked.offset);
    return text;
  }
  for (const NamedReal& real : kReals) {
    const Real a = fast.state.*real.member, b = checked.state.*real.member;
    // Comparing bits tells 0 from -0 and lets a NaN equal an identical NaN; comparing with !=
    // would do neither.
    if (std::bit_cast<std::uint32_t>(a) != std::bit_cast<std::uint32_t>(b))
      return std::string(real.name) + " differs: fast " + Hex(a) + ", checked " + Hex(b);
  }
  if (std::memcmp(&fast.state.MenuAnswer, &checked.state.MenuAnswer, sizeof(Text)) != 0) return "MenuAnswer differs";
  // Both runs load the same table before their rows, so a difference means that a run wrote into
  // it.
  if (std::memcmp(&fast.state.Gases, &checked.state.Gases, sizeof(GasTable)) != 0) return "the gas table differs";
  return "";
}

std::string DescribeInputs(const RangeTableInputs& in) {
  return "gas " + std::to_string(in.gas) + " case " + std::to_string(in.caseNumber) + " volume " + Hex(in.volume) +
         " gauge " + Hex(in.pressureGauge) + " mass " + Hex(in.mass) + " start " + Hex(in.start) + " stop " +
         Hex(in.stop) + " step " + Hex(in.increment) + " left over " + Hex(in.leftOver);
}
