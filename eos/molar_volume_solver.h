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
// The first step's products that depend on the gas and R alone, not on
// the temperature or the pressure: formed once for rows solved side by
// side, then given to each row's start, which then equals the one above.
struct GasTerms {
  Extended R, A0, c;
  Extended cbB0;     // (c b) B0
  Extended cB0;      // c B0
  Extended negRbB0;  // ((-R) b) B0
  Extended aA0;      // a A0
  Extended B0R;      // B0 R
};
GasTerms GasTermsOf(const SessionState& state);
template <class Check>
void StartMolarVolume(SessionState& state, const GasTerms& terms);
GuessPowers PowersOfGuess(const SessionState& state);
template <class Check>
[[nodiscard]] NewtonStep NewtonIteration(SessionState& state, SolverObserver& observer, int iteration, const GuessPowers& powers);
