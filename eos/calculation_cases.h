#pragma once
// The three calculation cases. Each has an entry that asks for its two
// given values and one that only computes from the current values; the
// range table uses the second.
//
// All return false when the solver gave up on the state (the command is
// then abandoned), true otherwise. The computing entries and conversions
// also run with the fault check after the run (CheckAfterRun): then they
// print nothing, and false also means "repeat with CheckEachStore".
#include "session/session_state.h"

class Console;

// Volume and PressureGauge give Mass.
[[nodiscard]] bool RunCase1(SessionState& state, Console& console);
template <class Check = CheckEachStore>
[[nodiscard]] bool ComputeCase1(SessionState& state, Console& console);
// Volume and Mass give PressureGauge (no solver).
[[nodiscard]] bool RunCase2(SessionState& state, Console& console);
template <class Check = CheckEachStore>
[[nodiscard]] bool ComputeCase2(SessionState& state, Console& console);
// PressureGauge and Mass give Volume.
[[nodiscard]] bool RunCase3(SessionState& state, Console& console);
template <class Check = CheckEachStore>
[[nodiscard]] bool ComputeCase3(SessionState& state, Console& console);

// The unit conversions, each one formula.
template <class Check = CheckEachStore>
void GaugeToAbsolute(SessionState& state);
template <class Check = CheckEachStore>
void FahrenheitToKelvin(SessionState& state);
template <class Check = CheckEachStore>
void AbsoluteToGauge(SessionState& state);
