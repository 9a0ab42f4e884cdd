#pragma once
// The five-line report after a run, and the temperature-range table.
#include "console/console.h"
#include "eos/range_table.h"
#include "session/session_state.h"

// The case's given values asked, its computation, and the report, or the
// solver's message when it gave up.
void RunStep(SessionState& state, Console& console);

// The computation of the selected case from the values as they are, with
// the solver's iteration lines, and the report; false, with no report,
// when the solver gave up.
[[nodiscard]] bool ReportState(SessionState& state, Console& console);

// The report of the state as computed, its two pressures recomputed.
void PrintReport(SessionState& state, Console& console);

// The T command: the range and the case asked, the heading, the rows.
void RangeTable(SessionState& state, Console& console);

// The heading and the rows of a table whose range and case are set, as
// the T command prints them after the case, up to the solver's message
// when it gave up (which is the caller's).
TableEnd PrintRangeTable(SessionState& state, Console& console);
// The rows alone.
TableEnd PrintTableRows(SessionState& state, Console& console, RowChecks checks = RowChecks::AfterEachRow);
