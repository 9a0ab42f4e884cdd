#pragma once
// The five-line report after a run, and the temperature-range table.
#include "console/console.h"
#include "session/session_state.h"

void PrintReport(SessionState& state, Console& console);
void RangeTable(SessionState& state, Console& console);

// The table's rows, from RangeStart to RangeStop by Increment for the
// selected gas and case. With AfterEachRow a row's faults are tested once,
// after it; AtEachStore checks every store, the way any lone computation
// runs. Both give the same output, errors and variables.
enum class RowChecks { AfterEachRow, AtEachStore };
void RangeTableRows(SessionState& state, Console& console, RowChecks checks = RowChecks::AfterEachRow);

// Dispatches on CaseNumber to the computing entry of the case; false when
// the solver gave up.
[[nodiscard]] bool ComputeSelectedCase(SessionState& state, Console& console);
