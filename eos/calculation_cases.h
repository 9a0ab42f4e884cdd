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

// Cases 1 and 3 in their parts, for rows solved side by side: the
// absolute pressure and temperature the solve starts from, then (after
// the solve) the mass or the volume.
template <class Check>
void AbsoluteConditions(SessionState& state);
template <class Check>
void MassFromMolarVolume(SessionState& state);
template <class Check>
void VolumeFromMolarVolume(SessionState& state);

// The unit conversions, each one formula.
template <class Check = CheckEachStore>
void GaugeToAbsolute(SessionState& state);
template <class Check = CheckEachStore>
void FahrenheitToKelvin(SessionState& state);
template <class Check = CheckEachStore>
void AbsoluteToGauge(SessionState& state);
