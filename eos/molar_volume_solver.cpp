#include "eos/molar_volume_solver.h"

#include <cmath>

GasTerms GasTermsOf(const SessionState& s) {
  const GasRecord& gas = s.Gas();
  GasTerms terms;
  terms.R = Load(s.GasConstant);
  terms.A0 = Load(gas.A0);
  terms.c = Load(gas.c);
  const Extended a = Load(gas.a), B0 = Load(gas.B0), b = Load(gas.b);
  terms.cbB0 = (terms.c * b) * B0;
  terms.cB0 = terms.c * B0;
  terms.negRbB0 = ((-terms.R) * b) * B0;
  terms.aA0 = a * terms.A0;
  terms.B0R = B0 * terms.R;
  return terms;
}

template <class Check>
void StartMolarVolume(SessionState& s, const GasTerms& g) {
  const Extended T = Load(s.TemperatureK);
  const Extended P = Load(s.PressureAtm);
  const Extended R = g.R;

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
  // logarithm and an exponential. The products of the gas's constants are
  // the formulas' own, formed in GasTermsOf; R T is formed once for the two
  // formulas that begin with it.
  const Extended T2 = T * T;
  const Extended RT = R * T;
  s.Coef0 = Check::Store((g.cbB0 / T2) * R);
  s.Coef1 = Check::Store(((g.negRbB0 * T) - ((g.cB0 / T2) * R)) + g.aA0);
  s.Coef2 = Check::Store(((g.B0R * T) - ((g.c / T2) * R)) - g.A0);
  s.Coef3 = Check::Store(RT);
  s.Coef4 = Check::Store(-P);

  // Step 2: start from the ideal-gas molar volume.
  s.Guess = Check::Store(RT / P);
}

template <class Check>
void StartMolarVolume(SessionState& s) {
  StartMolarVolume<Check>(s, GasTermsOf(s));
}

template <class Check>
NewtonStep NewtonIteration(SessionState& s, SolverObserver& observer, int iteration, const GuessPowers& p) {
  const Extended G = Load(s.Guess);
  // Each coefficient loaded once for both formulas.
  const Extended C4 = Load(s.Coef4), C3 = Load(s.Coef3), C2 = Load(s.Coef2), C1 = Load(s.Coef1);
  s.Residual = Check::Store((((p.fourth * C4) + (p.third * C3)) + (p.second * C2)) + (C1 * G) + Load(s.Coef0));
  s.Slope = Check::Store((((p.third * C4) * 4) + ((p.second * C3) * 3)) + ((C2 * G) * 2) + C1);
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
template void StartMolarVolume<CheckAfterRun>(SessionState&, const GasTerms&);
template NewtonStep NewtonIteration<CheckEachStore>(SessionState&, SolverObserver&, int, const GuessPowers&);
template NewtonStep NewtonIteration<CheckAfterRun>(SessionState&, SolverObserver&, int, const GuessPowers&);
template bool SolveMolarVolumeWith<CheckEachStore>(SessionState&, SolverObserver&);
template bool SolveMolarVolumeWith<CheckAfterRun>(SessionState&, SolverObserver&);

bool SolveMolarVolume(SessionState& s, SolverObserver& observer) {
  return SolveMolarVolumeWith<CheckEachStore>(s, observer);
}
