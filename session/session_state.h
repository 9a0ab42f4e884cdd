#pragma once
// The program-wide variables. Every routine of the dialogue, the gas table
// and the computations passes its values through these, not through
// arguments: each stored value is a Real, rounded where it is stored, so
// the rounding points are the named variables and the report shows exactly
// what the computation kept. They live for the whole run and all start at
// zero. They sit here, beside the number type, because every subsystem
// shares them and the subsystems do not depend on one another.
#include "console/number/real_arithmetic.h"
#include "console/base/text.h"

struct GasRecord {
  Text Name;
  Real A0 = 0;
  Real a = 0;
  Real B0 = 0;
  Real b = 0;
  Real c = 0;  // scaled by 10000 when loaded
  Real MolarMass = 0;
};

// Rows 1 to 10; row 0 exists and is never used.
struct GasTable {
  static constexpr int kRows = 10;
  GasRecord rows[kRows + 1];
  const GasRecord& Row(int number) const;
  GasRecord& Row(int number);
};

// Every Real of the session, apart from the text of the menu answer and
// the gas table: what a table row may be put back to, copied by
// assignment.
struct SessionReals {
  Real CaseNumber = 0;
  Real Increment = 0;
  Real RangeStart = 0;
  Real RangeStop = 0;
  Real RangeLimit = 0;
  Real RangeStep = 0;
  Real Temperature = 0;
  Real PressureGauge = 0;
  Real Volume = 0;
  Real Mass = 0;
  Real LoopIndex = 0;
  Real GasNumber = 0;
  Real AtmospherePsi = 0;
  Real PressureAtm = 0;
  Real TemperatureK = 0;
  Real MolarVolume = 0;
  Real TermA = 0;
  Real TermB = 0;
  Real Epsilon = 0;
  Real GasConstant = 0;
  Real Coef0 = 0;
  Real Coef1 = 0;
  Real Coef2 = 0;
  Real Coef3 = 0;
  Real Coef4 = 0;
  Real Guess = 0;
  Real Residual = 0;
  Real Slope = 0;
  Real PressurePascal = 0;
};

struct SessionState : SessionReals {
  Text MenuAnswer;
  GasTable Gases;

  SessionReals& Reals() { return *this; }
  const SessionReals& Reals() const { return *this; }
  // The row of the selected gas.
  const GasRecord& Gas() const { return Gases.Row(ChoiceNumber(GasNumber)); }
};
