#include "eos/calculation_cases.h"

#include "eos/molar_volume_solver.h"

template <class Check>
void GaugeToAbsolute(SessionState& s) {
  s.PressureAtm = Check::Store((Load(s.PressureGauge) + Load(s.AtmospherePsi)) / Load(s.AtmospherePsi));
}

template <class Check>
void FahrenheitToKelvin(SessionState& s) {
  // Subtract, times 5, divide by 9, add, in this order; no Real gives another
  // result in a neighbouring order (divided first, times 5/9, multiplied
  // out: tests/eos/order_search.cpp tries every one). The offset is 273.16,
  // not 273.15: the results are defined with it (32 deg F is 273.16 K), so
  // every figure of the report depends on it.
  s.TemperatureK = Check::Store(((Load(s.Temperature) - 32) * 5) / 9 + Load(273.16f));
}

template <class Check>
void AbsoluteToGauge(SessionState& s) {
  s.PressureGauge = Check::Store((Load(s.PressureAtm) - 1) * Load(s.AtmospherePsi));
}

Extended MolarMassTimesVolume(const SessionState& s) { return Load(s.Gas().MolarMass) * Load(s.Volume); }

template <class Check>
void MassFromMolarVolume(SessionState& s, Extended molarMassTimesVolume) {
  s.Mass = Check::Store(molarMassTimesVolume / Load(s.MolarVolume));
}

template <class Check>
void MassFromMolarVolume(SessionState& s) {
  MassFromMolarVolume<Check>(s, MolarMassTimesVolume(s));
}

template <class Check>
void VolumeFromMolarVolume(SessionState& s) {
  // Here the division comes first.
  s.Volume = Check::Store((Load(s.MolarVolume) / Load(s.Gas().MolarMass)) * Load(s.Mass));
}

template <class Check>
void AbsoluteConditions(SessionState& s) {
  GaugeToAbsolute<Check>(s);
  FahrenheitToKelvin<Check>(s);
}

template <class Check>
bool ComputeCase1(SessionState& s, SolverObserver& observer) {
  AbsoluteConditions<Check>(s);
  if (!SolveMolarVolumeWith<Check>(s, observer)) return false;
  MassFromMolarVolume<Check>(s);
  return true;
}

template <class Check>
void MolarVolumeFromMass(SessionState& s) {
  s.MolarVolume = Check::Store((Load(s.Gas().MolarMass) * Load(s.Volume)) / Load(s.Mass));
}

template <class Check>
void PressureFromMolarVolume(SessionState& s) {
  const GasRecord& gas = s.Gas();
  const Extended v = Load(s.MolarVolume);
  const Extended T = Load(s.TemperatureK);
  s.TermA = Check::Store(Load(gas.A0) * (1 - Load(gas.a) / v));
  s.TermB = Check::Store(Load(gas.B0) * (1 - Load(gas.b) / v));
  s.Epsilon = Check::Store(Load(gas.c) / (Power(T, 3) * v));
  // P = (R T (1 - eps)(v + B) - A) / v^2, the numerator in this order and
  // v^2 formed last, as the unit's power. Neither here nor in Epsilon did
  // tests/eos/order_search.cpp find an input (4e8 drawn near ties) where a
  // neighbouring order gives another Real; the order is kept as it stands.
  const Extended numerator = (((1 - Load(s.Epsilon)) * (v + Load(s.TermB))) * Load(s.GasConstant)) * T - Load(s.TermA);
  s.PressureAtm = Check::Store(numerator / Power(v, 2));
  AbsoluteToGauge<Check>(s);
}

template <class Check>
void ComputeCase2(SessionState& s) {
  FahrenheitToKelvin<Check>(s);
  MolarVolumeFromMass<Check>(s);
  PressureFromMolarVolume<Check>(s);
}

template <class Check>
bool ComputeCase3(SessionState& s, SolverObserver& observer) {
  AbsoluteConditions<Check>(s);
  if (!SolveMolarVolumeWith<Check>(s, observer)) return false;
  VolumeFromMolarVolume<Check>(s);
  return true;
}

template void GaugeToAbsolute<CheckEachStore>(SessionState&);
template void GaugeToAbsolute<CheckAfterRun>(SessionState&);
template void FahrenheitToKelvin<CheckEachStore>(SessionState&);
template void FahrenheitToKelvin<CheckAfterRun>(SessionState&);
template void AbsoluteToGauge<CheckEachStore>(SessionState&);
template void AbsoluteToGauge<CheckAfterRun>(SessionState&);
template void AbsoluteConditions<CheckEachStore>(SessionState&);
template void AbsoluteConditions<CheckAfterRun>(SessionState&);
template void MassFromMolarVolume<CheckEachStore>(SessionState&);
template void MassFromMolarVolume<CheckAfterRun>(SessionState&);
template void MassFromMolarVolume<CheckAfterRun>(SessionState&, Extended);
template void VolumeFromMolarVolume<CheckEachStore>(SessionState&);
template void VolumeFromMolarVolume<CheckAfterRun>(SessionState&);
template void MolarVolumeFromMass<CheckEachStore>(SessionState&);
template void MolarVolumeFromMass<CheckAfterRun>(SessionState&);
template void PressureFromMolarVolume<CheckEachStore>(SessionState&);
template void PressureFromMolarVolume<CheckAfterRun>(SessionState&);

template <class Check>
bool ComputeSelectedCase(SessionState& s, SolverObserver& observer) {
  switch (ChoiceNumber(s.CaseNumber)) {
    case 1: return ComputeCase1<Check>(s, observer);
    case 2: ComputeCase2<Check>(s); return true;
    default: return ComputeCase3<Check>(s, observer);
  }
}

template <class Check>
void PascalFromGauge(SessionState& s) {
  s.PressurePascal = Check::Store(Load(s.PressureGauge) * Load(6894.757f));
}

void ReportPressures(SessionState& s) {
  AbsoluteToGauge(s);
  PascalFromGauge(s);
}

template void PascalFromGauge<CheckEachStore>(SessionState&);
template void PascalFromGauge<CheckAfterRun>(SessionState&);

template bool ComputeCase1<CheckEachStore>(SessionState&, SolverObserver&);
template bool ComputeCase1<CheckAfterRun>(SessionState&, SolverObserver&);
template void ComputeCase2<CheckEachStore>(SessionState&);
template void ComputeCase2<CheckAfterRun>(SessionState&);
template bool ComputeCase3<CheckEachStore>(SessionState&, SolverObserver&);
template bool ComputeCase3<CheckAfterRun>(SessionState&, SolverObserver&);
template bool ComputeSelectedCase<CheckEachStore>(SessionState&, SolverObserver&);
template bool ComputeSelectedCase<CheckAfterRun>(SessionState&, SolverObserver&);
