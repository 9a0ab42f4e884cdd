#pragma once
// The five-line report after a run, and the temperature-range table.
#include "console/console.h"
#include "session/session_state.h"

void PrintReport(SessionState& state, Console& console);
void RangeTable(SessionState& state, Console& console);

// Dispatches on CaseNumber to the computing entry of the case; false when
// the solver gave up.
[[nodiscard]] bool ComputeSelectedCase(SessionState& state, Console& console);
