#pragma once
// The three calculation cases, each computed from the session's current
// values: the given two, the temperature and the selected gas.
//
// The cases that solve return false when the solver gave up on the state
// (the caller abandons its command), true otherwise. They and the
// conversions also run with the fault check after the run (CheckAfterRun):
// then they tell nothing, and false also means "repeat with CheckEachStore".
#include "eos/solver_observer.h"
#include "session/session_state.h"

// Volume and PressureGauge give Mass.
template <class Check = CheckEachStore>
[[nodiscard]] bool ComputeCase1(SessionState& state, SolverObserver& observer);
// Volume and Mass give PressureGauge (no solver).
template <class Check = CheckEachStore>
void ComputeCase2(SessionState& state);
// PressureGauge and Mass give Volume.
template <class Check = CheckEachStore>
[[nodiscard]] bool ComputeCase3(SessionState& state, SolverObserver& observer);

// The case CaseNumber selects; false when the solver gave up.
template <class Check = CheckEachStore>
[[nodiscard]] bool ComputeSelectedCase(SessionState& state, SolverObserver& observer);

// The two pressures of the report, recomputed for every case (also when
// the gauge pressure was given): PressureGauge from PressureAtm, then
// PressurePascal from it.
void ReportPressures(SessionState& state);
template <class Check = CheckEachStore>
void PascalFromGauge(SessionState& state);

// Cases 1 and 3 in their parts, for rows solved side by side: the
// absolute pressure and temperature the solve starts from, then (after
// the solve) the mass or the volume.
template <class Check>
void AbsoluteConditions(SessionState& state);
template <class Check>
void MassFromMolarVolume(SessionState& state);
template <class Check>
void VolumeFromMolarVolume(SessionState& state);
// The mass's formula in its parts: the product of the molar mass and the
// volume, the same for rows that share the volume, then the mass from it.
Extended MolarMassTimesVolume(const SessionState& state);
template <class Check>
void MassFromMolarVolume(SessionState& state, Extended molarMassTimesVolume);
// Case 2 in its parts: the molar volume from the mass and the volume, then
// the equation evaluated for the pressure, absolute and gauge.
template <class Check>
void MolarVolumeFromMass(SessionState& state);
template <class Check>
void PressureFromMolarVolume(SessionState& state);

// The unit conversions, each one formula.
template <class Check = CheckEachStore>
void GaugeToAbsolute(SessionState& state);
template <class Check = CheckEachStore>
void FahrenheitToKelvin(SessionState& state);
template <class Check = CheckEachStore>
void AbsoluteToGauge(SessionState& state);
