#pragma once
// The rows of a range table: from RangeStart to RangeStop by Increment,
// for the selected gas and case, from the two given values of the session.
// The engine computes them; its caller shows each row as it is told it.
#include "eos/solver_observer.h"
#include "session/session_state.h"

// One row as stored: its temperature and the case's three values.
struct TableRow {
  Real Temperature;
  Real PressureGauge;
  Real Volume;
  Real Mass;
};

class TableRowSink {
 public:
  virtual void Row(const TableRow& row) = 0;

 protected:
  ~TableRowSink() = default;
};

// Finished after the last row due (or the row that did not advance);
// NotConverged when a row's solve reached the iteration bound, with
// Temperature left at that row.
enum class TableEnd { Finished, NotConverged };

// With AfterEachRow a row's faults are tested once, after it; AtEachStore
// checks every store, the way any lone computation runs. Both give the
// same rows, errors and variables.
enum class RowChecks { AfterEachRow, AtEachStore };

TableEnd RangeTableRows(SessionState& state, TableRowSink& rows, SolverObserver& observer,
                        RowChecks checks = RowChecks::AfterEachRow);
