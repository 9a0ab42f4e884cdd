#include "eos/range_table.h"

#include "eos/calculation_cases.h"
#include "eos/molar_volume_solver.h"

namespace {

// A table row's computation. As a trial it runs with one fault test at
// its end; a row that faulted, or that needs the solver's messages, runs
// again from its starting values with every store checked, and so raises
// the same error at the same place, or tells the same iterations, as if it
// had run that way alone.
bool ComputeRow(SessionState& s, SolverObserver& observer, bool trial) {
  if (trial) {
    const SessionReals start = s.Reals();
    if (ComputeSelectedCase<CheckAfterRun>(s, observer) && !ArithmeticFaultsPending()) return true;
    ClearArithmeticFaults();
    s.Reals() = start;
  }
  return ComputeSelectedCase<CheckEachStore>(s, observer);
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
// iteration's powers of every row's guess formed together, so that the
// x87 unit works on several rows at once. As one trial with one fault test
// at its end, on copies of the session's Reals, one a row; the lanes share
// the session's gas table.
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
int ComputeSideBySide(const SessionState& s, SolverObserver& observer, SideBySide& side) {
  Real temperature[kLanes] = {s.Temperature};
  int rows = 1;
  while (rows < kLanes) {
    const Real next = NextTemperature<CheckAfterRun>(s, temperature[rows - 1]);
    if (next == temperature[rows - 1] || !Due(s, next)) break;
    temperature[rows++] = next;
  }
  for (int k = 0; k < rows; ++k) {
    SessionState& lane = side.lanes[k];
    lane.Reals() = s.Reals();
    lane.Temperature = temperature[k];
    AbsoluteConditions<CheckAfterRun>(lane);
    StartMolarVolume<CheckAfterRun>(lane);
  }
  Real guesses[kLanes];
  GuessPowers powers[kLanes];
  bool solving[kLanes] = {};
  for (int k = 0; k < rows; ++k) solving[k] = true;
  bool converged = true;
  for (int iteration = 1, left = rows; left > 0 && converged; ++iteration) {
    int count = 0;
    for (int k = 0; k < rows; ++k)
      if (solving[k]) guesses[count++] = side.lanes[k].Guess;
    PowersOfReals(guesses, count, powers);
    for (int k = 0, j = 0; k < rows; ++k) {
      if (!solving[k]) continue;
      const NewtonStep step = NewtonIteration<CheckAfterRun>(side.lanes[k], observer, iteration, powers[j++]);
      if (step == NewtonStep::Again) continue;
      solving[k] = false;
      --left;
      if (step == NewtonStep::GaveUp) converged = false;
    }
  }
  if (converged) {
    for (int k = 0; k < rows; ++k) {
      if (ChoiceNumber(s.CaseNumber) == 1)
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

TableEnd RangeTableRows(SessionState& s, TableRowSink& sink, SolverObserver& observer, RowChecks checks) {
  // The margin is added whatever the sign of the step.
  s.RangeLimit = StoreReal(Load(s.RangeStop) + Load(1e-5f));
  s.RangeStep = s.Increment;
  s.Temperature = s.RangeStart;
  // A trial must start with the fault flags clear, so that clearing them
  // gives the repeat the same start: the checked store above leaves them
  // so, every row ends at a checked store, and nothing between two rows
  // raises a flag (the comparisons meet only finite values, since no store
  // keeps an infinity or a NaN without an error, and showing a row does no
  // arithmetic). A step that is not positive makes the solver tell each
  // iteration: then every row takes the checked path.
  const bool trial = checks == RowChecks::AfterEachRow && s.Increment > 0;
  // Cases 1 and 3 solve: their rows go side by side, case 2's one by one.
  const bool sideBySide = trial && ChoiceNumber(s.CaseNumber) != 2;
  SideBySide side(s);
  for (;;) {
    if (!Due(s, s.Temperature)) return TableEnd::Finished;
    const int sideRows = sideBySide ? ComputeSideBySide(s, observer, side) : 0;
    if (sideRows == 0 && !ComputeRow(s, observer, trial)) return TableEnd::NotConverged;
    for (int k = 0; k < (sideRows == 0 ? 1 : sideRows); ++k) {
      // A row solved beside the others becomes the session's, its
      // temperature the one the step gave, and due.
      if (sideRows != 0) s.Reals() = side.lanes[k].Reals();
      sink.Row(TableRow{s.Temperature, s.PressureGauge, s.Volume, s.Mass});
      // Within rows solved side by side, the next one's temperature is this
      // step's result, formed by the same formula in the trial, which found
      // no fault: the checked store could not fail, so it is not repeated.
      if (k + 1 < sideRows) continue;
      const Real previous = s.Temperature;
      s.Temperature = NextTemperature<CheckEachStore>(s, s.Temperature);
      // A step lost in rounding (or a zero step) could never end the
      // table: it ends after the row that did not advance.
      if (s.Temperature == previous) return TableEnd::Finished;
    }
  }
}
