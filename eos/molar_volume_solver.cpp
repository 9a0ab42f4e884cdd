#include "eos/molar_volume_solver.h"

#include <cmath>

template <class Check>
void StartMolarVolume(SessionState& s) {
  const GasRecord& gas = s.Gas();
  const Extended T = Load(s.TemperatureK);
  const Extended P = Load(s.PressureAtm);
  const Extended R = Load(s.GasConstant);
  const Extended A0 = Load(gas.A0), a = Load(gas.a), B0 = Load(gas.B0), b = Load(gas.b), c = Load(gas.c);

  // Step 1: the coefficients of
  //   f(v) = -P v^4 + R T v^3 + (B0 R T - R c/T^2 - A0) v^2
  //          + (-R T B0 b - R c B0/T^2 + A0 a) v + R c B0 b/T^2,
  // each one formula evaluated in the order written and rounded once when
  // stored. For Coef0 to Coef2 no other order tried changes a bit: every Real
  // temperature from 1 K to 2^20 K of every gas gives the same Reals
  // (tests/eos/order_search.cpp); the first guess, the residual and the slope
  // below do have inputs where their order shows.
  // T^2 is formed once for the three terms that name it. The formulas'
  // power is the unit's, 2^(2 log2 T), which can differ from T^2 in its
  // last bits; T * T is exact in the extended format, and the two give the
  // same three coefficients for every Real temperature of every gas
  // (tests/exhaustive, the squares), for one multiplication in place of a
  // logarithm and an exponential.
  const Extended T2 = T * T;
  s.Coef0 = Check::Store((((c * b) * B0) / T2) * R);
  s.Coef1 = Check::Store(((((-R) * b) * B0) * T - ((c * B0) / T2) * R) + (a * A0));
  s.Coef2 = Check::Store((((B0 * R) * T) - ((c / T2) * R)) - A0);
  s.Coef3 = Check::Store(R * T);
  s.Coef4 = Check::Store(-P);

  // Step 2: start from the ideal-gas molar volume.
  s.Guess = Check::Store((R * T) / P);
}

template <class Check>
NewtonStep NewtonIteration(SessionState& s, SolverObserver& observer, int iteration, const GuessPowers& p) {
  const Extended G = Load(s.Guess);
  s.Residual = Check::Store((((p.fourth * Load(s.Coef4)) + (p.third * Load(s.Coef3))) + (p.second * Load(s.Coef2))) +
                            (Load(s.Coef1) * G) + Load(s.Coef0));
  s.Slope = Check::Store((((p.third * Load(s.Coef4)) * 4) + ((p.second * Load(s.Coef3)) * 3)) +
                         ((Load(s.Coef2) * G) * 2) + Load(s.Coef1));
  s.MolarVolume = Check::Store(G - (Load(s.Residual) / Load(s.Slope)));

  // The line shows the difference rounded to a Real; the test below
  // uses it unrounded.
  if (s.Increment <= 0) {
    if constexpr (Check::kDeferred) return NewtonStep::GaveUp;
    observer.IterationDifference(Check::Store(Abs(Load(s.MolarVolume) - Load(s.Guess))));
  }
  // Two stored Reals: their difference cannot fault, so no check here.
  const Extended difference = Abs(Load(s.MolarVolume) - Load(s.Guess));
  if (!(difference > Load(1e-6f))) return NewtonStep::Converged;
  s.Guess = s.MolarVolume;
  return iteration == kNewtonIterationBound ? NewtonStep::GaveUp : NewtonStep::Again;
}

GuessPowers PowersOfGuess(const SessionState& s) {
  // One logarithm for the three powers, which then run side by side.
  GuessPowers powers;
  PowersOfReals(&s.Guess, 1, &powers);
  return powers;
}

template <class Check>
bool SolveMolarVolumeWith(SessionState& s, SolverObserver& observer) {
  StartMolarVolume<Check>(s);
  // Step 3: Newton's method, the powers of each new guess formed once for
  // both formulas.
  for (int iteration = 1;; ++iteration) {
    const NewtonStep step = NewtonIteration<Check>(s, observer, iteration, PowersOfGuess(s));
    if (step != NewtonStep::Again) return step == NewtonStep::Converged;
  }
}

template void StartMolarVolume<CheckEachStore>(SessionState&);
template void StartMolarVolume<CheckAfterRun>(SessionState&);
template NewtonStep NewtonIteration<CheckEachStore>(SessionState&, SolverObserver&, int, const GuessPowers&);
template NewtonStep NewtonIteration<CheckAfterRun>(SessionState&, SolverObserver&, int, const GuessPowers&);
template bool SolveMolarVolumeWith<CheckEachStore>(SessionState&, SolverObserver&);
template bool SolveMolarVolumeWith<CheckAfterRun>(SessionState&, SolverObserver&);

bool SolveMolarVolume(SessionState& s, SolverObserver& observer) {
  return SolveMolarVolumeWith<CheckEachStore>(s, observer);
}
