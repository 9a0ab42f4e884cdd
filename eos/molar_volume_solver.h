#pragma once
// Finds the molar volume at PressureAtm and TemperatureK for the selected
// gas: the equation of state multiplied out into a quartic in v, solved by
// Newton's method from the ideal-gas volume.
#include "session/session_state.h"

class Console;

inline constexpr int kNewtonIterationBound = 100;

// Leaves the root in MolarVolume and returns true; returns false after
// printing "Newton method did not converge" when the bound is reached.
// While Increment is not positive each iteration prints its difference.
[[nodiscard]] bool SolveMolarVolume(SessionState& state, Console& console);

// The same with the fault check after the run (CheckAfterRun): prints
// nothing, and returns false, to be repeated with CheckEachStore, where
// the other prints or gives up.
template <class Check>
[[nodiscard]] bool SolveMolarVolumeWith(SessionState& state, Console& console);

// The solve in its parts, for rows solved side by side: the coefficients
// and the first guess, then iterations, each given the powers 4, 3 and 2 of
// the guess, until one returns other than Again (1 is the first iteration).
enum class NewtonStep { Again, Converged, GaveUp };
struct GuessPowers {
  Extended fourth, third, second;
};
template <class Check>
void StartMolarVolume(SessionState& state);
// The same given TemperatureK^2 as Power forms it.
template <class Check>
void StartMolarVolume(SessionState& state, Extended temperatureSquared);
GuessPowers PowersOfGuess(const SessionState& state);
template <class Check>
[[nodiscard]] NewtonStep NewtonIteration(SessionState& state, Console& console, int iteration, const GuessPowers& powers);
