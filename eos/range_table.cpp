#include "eos/range_table.h"

#include "eos/calculation_cases.h"
#include "eos/range_rows_side_by_side.h"
#include "eos/range_table_steps.h"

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
