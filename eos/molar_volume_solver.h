#pragma once
// Finds the molar volume at PressureAtm and TemperatureK for the selected
// gas: the equation of state multiplied out into a quartic in v, solved by
// Newton's method from the ideal-gas volume.
#include "eos/solver_observer.h"
#include "session/session_state.h"

inline constexpr int kNewtonIterationBound = 100;

// Leaves the root in MolarVolume and returns true; returns false when the
// bound is reached (the caller says "Newton method did not converge").
// While Increment is not positive each iteration tells its difference.
[[nodiscard]] bool SolveMolarVolume(SessionState& state, SolverObserver& observer);

// The same with the fault check after the run (CheckAfterRun): tells
// nothing, and returns false, to be repeated with CheckEachStore, where
// the other tells or gives up.
template <class Check>
[[nodiscard]] bool SolveMolarVolumeWith(SessionState& state, SolverObserver& observer);

// The solve in its parts, for rows solved side by side: the coefficients
// and the first guess, then iterations, each given the powers 4, 3 and 2 of
// the guess, until one returns other than Again (1 is the first iteration).
enum class NewtonStep { Again, Converged, GaveUp };
using GuessPowers = RealPowers;
template <class Check>
void StartMolarVolume(SessionState& state);
GuessPowers PowersOfGuess(const SessionState& state);
template <class Check>
[[nodiscard]] NewtonStep NewtonIteration(SessionState& state, SolverObserver& observer, int iteration, const GuessPowers& powers);
