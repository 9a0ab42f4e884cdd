#include "dialogue/result_report.h"

#include <cstddef>
#include <cstring>
#include <iterator>

#include "console/prompted_input.h"
#include "dialogue/selection_dialogues.h"
#include "eos/calculation_cases.h"
#include "eos/molar_volume_solver.h"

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

// Every Real of the session, for a row to be put back where it started:
// CaseNumber, and after the menu answer all the others one after another,
// copied as one block. The checks fail when a Real is added elsewhere.
constexpr std::size_t kRealsAfterMenu = 28;
static_assert(sizeof(SessionState) == (1 + kRealsAfterMenu) * sizeof(Real) + sizeof(Text) + sizeof(GasTable),
              "a session variable is not a Real of the block below");
static_assert(offsetof(SessionState, PressurePascal) + sizeof(Real) - offsetof(SessionState, Increment) ==
                  kRealsAfterMenu * sizeof(Real),
              "the session's Reals after the menu answer are not one block");

struct SavedReals {
  explicit SavedReals(const SessionState& s) : caseNumber(s.CaseNumber) {
    std::memcpy(rest, reinterpret_cast<const unsigned char*>(&s) + offsetof(SessionState, Increment), sizeof rest);
  }
  void Restore(SessionState& s) const {
    s.CaseNumber = caseNumber;
    std::memcpy(reinterpret_cast<unsigned char*>(&s) + offsetof(SessionState, Increment), rest, sizeof rest);
  }
  Real caseNumber;
  Real rest[kRealsAfterMenu];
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

bool Due(const SessionState& s, Real temperature) {
  return s.RangeStep >= 0 ? Load(temperature) <= Load(s.RangeLimit) : Load(temperature) >= Load(s.RangeLimit);
}

template <class Check>
Real NextTemperature(const SessionState& s, Real temperature) {
  return Check::Store(Load(temperature) + Load(s.RangeStep));
}

// Rows of case 1 or 3 solved side by side: the steps of ComputeCase1 and
// ComputeCase3 with the solve taken apart, the solves run in step and each
// iteration's powers of every row's guess formed together, so that the unit
// works on several rows at once. As one trial with one fault test at its
// end, on copies of the session, one a row.
constexpr int kLanes = 4;

struct SideBySide {
  explicit SideBySide(const SessionState& s) {
    for (SessionState& lane : lanes) lane = s;
  }
  SessionState lanes[kLanes];
};

// The rows due from Temperature on, at most kLanes, computed into the
// lanes in order; 0 when a row faulted or its solve ended otherwise than
// converged, with the flags then cleared and the session untouched: those
// rows go one at a time. Each lane starts from the session as it is before
// the first of them: a row writes every variable it reads but the given
// values, so the rows before it change nothing it computes but its
// temperature, which each lane is given.
int ComputeSideBySide(const SessionState& s, Console& console, SideBySide& side) {
  const SavedReals start(s);
  Real temperature[kLanes] = {s.Temperature};
  int rows = 1;
  while (rows < kLanes) {
    const Real next = NextTemperature<CheckAfterRun>(s, temperature[rows - 1]);
    if (next == temperature[rows - 1] || !Due(s, next)) break;
    temperature[rows++] = next;
  }
  Extended bases[kLanes];
  Extended powers[kLanes][3];
  for (int k = 0; k < rows; ++k) {
    SessionState& lane = side.lanes[k];
    start.Restore(lane);
    lane.Temperature = temperature[k];
    AbsoluteConditions<CheckAfterRun>(lane);
    bases[k] = Load(lane.TemperatureK);
  }
  // The squares of the temperatures together too.
  PowersOfEach(bases, rows, powers, 2);
  for (int k = 0; k < rows; ++k) StartMolarVolume<CheckAfterRun>(side.lanes[k], powers[k][2]);
  bool solving[kLanes] = {};
  for (int k = 0; k < rows; ++k) solving[k] = true;
  bool converged = true;
  for (int iteration = 1, left = rows; left > 0 && converged; ++iteration) {
    int count = 0;
    for (int k = 0; k < rows; ++k)
      if (solving[k]) bases[count++] = Load(side.lanes[k].Guess);
    PowersOfEach(bases, count, powers);
    for (int k = 0, j = 0; k < rows; ++k) {
      if (!solving[k]) continue;
      const GuessPowers p{powers[j][0], powers[j][1], powers[j][2]};
      ++j;
      const NewtonStep step = NewtonIteration<CheckAfterRun>(side.lanes[k], console, iteration, p);
      if (step == NewtonStep::Again) continue;
      solving[k] = false;
      --left;
      if (step == NewtonStep::GaveUp) converged = false;
    }
  }
  if (converged) {
    for (int k = 0; k < rows; ++k) {
      if (RowNumber(s.CaseNumber) == 1)
        MassFromMolarVolume<CheckAfterRun>(side.lanes[k]);
      else
        VolumeFromMolarVolume<CheckAfterRun>(side.lanes[k]);
    }
  }
  if (converged && !ArithmeticFaultsPending()) return rows;
  ClearArithmeticFaults();
  return 0;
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
  // Cases 1 and 3 solve: their rows go side by side, case 2's one by one.
  const bool sideBySide = trial && RowNumber(s.CaseNumber) != 2;
  SideBySide side(s);
  for (;;) {
    if (!Due(s, s.Temperature)) return;
    const int sideRows = sideBySide ? ComputeSideBySide(s, console, side) : 0;
    if (sideRows == 0 && !ComputeRow(s, console, trial)) return;  // left at the row that failed
    for (int k = 0; k < (sideRows == 0 ? 1 : sideRows); ++k) {
      // A row solved beside the others becomes the session's, its
      // temperature the one the step gave, and due.
      if (sideRows != 0) SavedReals(side.lanes[k]).Restore(s);
      printer.BeginTemplateLine(row);
      const Real items[] = {s.Temperature, s.PressureGauge, s.Volume, s.Mass};
      printer.PrintNumbers(items, std::size(items));
      // Within rows solved side by side, the next one's temperature is this
      // step's result, formed by the same formula in the trial, which found
      // no fault: the checked store could not fail, so it is not repeated.
      if (k + 1 < sideRows) continue;
      const Real previous = s.Temperature;
      s.Temperature = NextTemperature<CheckEachStore>(s, s.Temperature);
      // A step lost in rounding (or a zero step) could never end the
      // table: it ends after the row that did not advance.
      if (s.Temperature == previous) return;
    }
  }
}
