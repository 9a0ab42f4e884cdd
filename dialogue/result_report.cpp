#include "dialogue/result_report.h"

#include <cstddef>
#include <iterator>

#include "console/prompted_input.h"
#include "dialogue/selection_dialogues.h"
#include "eos/calculation_cases.h"

void PrintReport(SessionState& s, Console& console) {
  Printer& printer = console.printer;
  printer.PrintString("", ItemEnd::EndLine);
  printer.BeginTemplateLine("\\                   \\ at ###.## (deg. f)");
  printer.PrintString(s.Gas().Name, ItemEnd::Continue);
  printer.PrintNumber(s.Temperature, ItemEnd::EndLine);
  // Recomputed for every case, also when it was typed.
  AbsoluteToGauge(s);
  s.PressurePascal = StoreReal(Load(s.PressureGauge) * Load(6894.757f));
  printer.BeginTemplateLine("Pressure (psig)....... ######.#######");
  printer.PrintNumber(s.PressureGauge, ItemEnd::EndLine);
  printer.BeginTemplateLine("Pressure (pascal).....     ##.###^^^^");
  printer.PrintNumber(s.PressurePascal, ItemEnd::EndLine);
  printer.BeginTemplateLine("Volume (liters)....... ######.#######");
  printer.PrintNumber(s.Volume, ItemEnd::EndLine);
  printer.BeginTemplateLine("Mass (grams).......... ######.#######");
  printer.PrintNumber(s.Mass, ItemEnd::EndLine);
  printer.PrintString("", ItemEnd::EndLine);
}

namespace {

template <class Check>
bool ComputeCase(SessionState& s, Console& console) {
  switch (RowNumber(s.CaseNumber)) {
    case 1: return ComputeCase1<Check>(s, console);
    case 2: return ComputeCase2<Check>(s, console);
    default: return ComputeCase3<Check>(s, console);
  }
}

// Every Real of the session, for a row to be put back where it started.
constexpr Real SessionState::* kSessionReals[] = {
    &SessionState::CaseNumber,   &SessionState::Increment,     &SessionState::RangeStart,
    &SessionState::RangeStop,    &SessionState::RangeLimit,    &SessionState::RangeStep,
    &SessionState::Temperature,  &SessionState::PressureGauge, &SessionState::Volume,
    &SessionState::Mass,         &SessionState::LoopIndex,     &SessionState::GasNumber,
    &SessionState::AtmospherePsi, &SessionState::PressureAtm,  &SessionState::TemperatureK,
    &SessionState::MolarVolume,  &SessionState::TermA,         &SessionState::TermB,
    &SessionState::Epsilon,      &SessionState::GasConstant,   &SessionState::Coef0,
    &SessionState::Coef1,        &SessionState::Coef2,         &SessionState::Coef3,
    &SessionState::Coef4,        &SessionState::Guess,         &SessionState::Residual,
    &SessionState::Slope,        &SessionState::PressurePascal,
};

static_assert(sizeof(SessionState) == std::size(kSessionReals) * sizeof(Real) + sizeof(Text) + sizeof(GasTable),
              "a Real of the session is missing from kSessionReals");

struct SavedReals {
  explicit SavedReals(const SessionState& s) {
    for (std::size_t i = 0; i < std::size(kSessionReals); ++i) values[i] = s.*kSessionReals[i];
  }
  void Restore(SessionState& s) const {
    for (std::size_t i = 0; i < std::size(kSessionReals); ++i) s.*kSessionReals[i] = values[i];
  }
  Real values[std::size(kSessionReals)];
};

// A table row's computation. As a trial it runs with one fault test at
// its end; a row that faulted, or that needs the solver's messages, runs
// again from its starting values with every store checked, and so raises
// the same error at the same place, or prints the same lines, as if it had
// run that way alone.
bool ComputeRow(SessionState& s, Console& console, bool trial) {
  if (trial) {
    const SavedReals start(s);
    if (ComputeCase<CheckAfterRun>(s, console) && !ArithmeticFaultsPending()) return true;
    ClearArithmeticFaults();
    start.Restore(s);
  }
  return ComputeCase<CheckEachStore>(s, console);
}

}  // namespace

bool ComputeSelectedCase(SessionState& s, Console& console) { return ComputeCase<CheckEachStore>(s, console); }

void RangeTable(SessionState& s, Console& console) {
  Printer& printer = console.printer;
  printer.PrintString("Calculations for a range of temperatures..........", ItemEnd::EndLine);
  printer.PrintString("Start, Stop, and Incremental temperature (deg f)", ItemEnd::EndLine);
  PromptedInput(console, "", {s.RangeStart, s.RangeStop, s.Increment});
  SelectCase(s, console);
  printer.PrintString("", ItemEnd::EndLine);
  printer.PrintString("   Temp           Pressure           Volume           Mass", ItemEnd::EndLine);
  printer.PrintString("  (deg. f)         (psig)           (liters)         (grams)", ItemEnd::EndLine);
  RangeTableRows(s, console);
}

void RangeTableRows(SessionState& s, Console& console, RowChecks checks) {
  Printer& printer = console.printer;
  // The margin is added whatever the sign of the step.
  s.RangeLimit = StoreReal(Load(s.RangeStop) + Load(1e-5f));
  s.RangeStep = s.Increment;
  s.Temperature = s.RangeStart;
  const PreparedTemplate row("######.##      #######.###       #####.######    ######.######");
  // A trial must start with the fault flags clear, so that clearing them
  // gives the repeat the same start: the checked store above leaves them
  // so, every row ends at a checked store, and nothing between two rows
  // raises a flag (the comparisons meet only finite values, since no store
  // keeps an infinity or a NaN without an error, and printing does no
  // arithmetic). A step that is not positive makes the solver print each
  // iteration: then every row takes the checked path.
  const bool trial = checks == RowChecks::AfterEachRow && s.Increment > 0;
  for (;;) {
    const bool due = s.RangeStep >= 0 ? Load(s.Temperature) <= Load(s.RangeLimit)
                                      : Load(s.Temperature) >= Load(s.RangeLimit);
    if (!due) return;
    if (!ComputeRow(s, console, trial)) return;  // left at the row that failed
    printer.BeginTemplateLine(row);
    printer.PrintNumber(s.Temperature, ItemEnd::Continue);
    printer.PrintNumber(s.PressureGauge, ItemEnd::Continue);
    printer.PrintNumber(s.Volume, ItemEnd::Continue);
    printer.PrintNumber(s.Mass, ItemEnd::EndLine);
    const Real previous = s.Temperature;
    s.Temperature = StoreReal(Load(s.Temperature) + Load(s.RangeStep));
    // A step lost in rounding (or a zero step) could never end the table:
    // it ends after the row that did not advance.
    if (s.Temperature == previous) return;
  }
}
