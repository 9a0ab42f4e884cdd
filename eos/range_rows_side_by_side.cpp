#include "eos/range_rows_side_by_side.h"

#include "eos/calculation_cases.h"
#include "eos/molar_volume_solver.h"
#include "eos/range_table_steps.h"

int ComputeSideBySide(const SessionState& s, SolverObserver& observer, SideBySide& side) {
  Real temperature[kLanes] = {s.Temperature};
  int rows = 1;
  while (rows < kLanes) {
    const Real next = NextTemperature<CheckAfterRun>(s, temperature[rows - 1]);
    if (next == temperature[rows - 1] || !Due(s, next)) break;
    temperature[rows++] = next;
  }
  // The rows differ in their temperature alone: what follows from the
  // gas and the given pressure is formed once, by the same formulas, for
  // all of them.
  for (int k = 0; k < rows; ++k) {
    side.lanes[k].Reals() = s.Reals();
    side.lanes[k].Temperature = temperature[k];
  }
  SessionState& first = side.lanes[0];
  GaugeToAbsolute<CheckAfterRun>(first);
  const GasTerms terms = GasTermsOf(first);
  for (int k = 0; k < rows; ++k) {
    SessionState& lane = side.lanes[k];
    lane.PressureAtm = first.PressureAtm;
    FahrenheitToKelvin<CheckAfterRun>(lane);
    StartMolarVolume<CheckAfterRun>(lane, terms);
  }
  Real guesses[kLanes];
  GuessPowers powers[kLanes];
  bool solving[kLanes] = {};
  for (int k = 0; k < rows; ++k) solving[k] = true;
  bool converged = true;
  for (int iteration = 1, left = rows; left > 0 && converged; ++iteration) {
    int count = 0;
    for (int k = 0; k < rows; ++k)
      if (solving[k]) guesses[count++] = side.lanes[k].Guess;
    PowersOfReals(guesses, count, powers);
    for (int k = 0, j = 0; k < rows; ++k) {
      if (!solving[k]) continue;
      const NewtonStep step = NewtonIteration<CheckAfterRun>(side.lanes[k], observer, iteration, powers[j++]);
      if (step == NewtonStep::Again) continue;
      solving[k] = false;
      --left;
      if (step == NewtonStep::GaveUp) converged = false;
    }
  }
  if (converged) {
    if (ChoiceNumber(s.CaseNumber) == 1) {
      // The volume is given: one product for every row.
      const Extended molarMassTimesVolume = MolarMassTimesVolume(first);
      for (int k = 0; k < rows; ++k) MassFromMolarVolume<CheckAfterRun>(side.lanes[k], molarMassTimesVolume);
    } else {
      for (int k = 0; k < rows; ++k) VolumeFromMolarVolume<CheckAfterRun>(side.lanes[k]);
    }
  }
  if (converged && !ArithmeticFaultsPending()) return rows;
  ClearArithmeticFaults();
  return 0;
}
