// The conversions, the three cases and the solver, compared bit for bit.
//
// Where the expected Reals come from:
// - "printed": a figure the reference dialogues in tests/transcripts print
//   with more digits than a Real holds there, so that one Real alone
//   prints as it (e.g. 107.2895737, where Reals are 7.6e-6 apart);
// - "rounded": the Real nearest a rounded figure of the program's worked
//   examples ("about 8.300647"). These figures have fewer digits than a Real, so
//   several Reals lie within their last digit; the one expected is the one
//   the program gives today, which is also the nearest to the figure.
#include <gtest/gtest.h>

#include "tests/test_text.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "console/base/messages.h"
#include "console/base/errors.h"
#include "console/number/number_format.h"
#include "eos/calculation_cases.h"
#include "eos/molar_volume_solver.h"
#include "gasdata/gas_table.h"

namespace {

// The differences a solve tells, in order.
class RecordedDifferences final : public SolverObserver {
 public:
  void IterationDifference(Real difference) override { told.push_back(difference); }
  std::vector<Real> told;
};

// Each difference as a plain number item shows it, one a line.
std::string AsPrinted(const std::vector<Real>& differences) {
  std::string text;
  for (Real difference : differences) {
    char item[16];
    text.append(item, FreeNumberText(difference, item));
    text += '\n';
  }
  return text;
}

struct Loaded {
  Loaded(int gas) {
    LoadGasTable(state);
    state.GasNumber = static_cast<Real>(gas);
  }
  SessionState state;
  RecordedDifferences differences;
};

// The ice point is 273.16 K. The formula's order is kept as it stands,
// though no Real tells it from its neighbours (tests/eos/order_search.cpp).
TEST(UnitConversions, FahrenheitToKelvinFromTheIcePoint) {
  const struct {
    Real fahrenheit;
    Real kelvin;
  } cases[] = {{32, 273.160003662109375f}, {70, 294.27112f}};
  for (const auto& c : cases) {
    SessionState s;
    s.Temperature = c.fahrenheit;
    FahrenheitToKelvin(s);
    EXPECT_EQ(Bits(s.TemperatureK), Bits(c.kelvin)) << c.fahrenheit;
  }
}

TEST(UnitConversions, TypedGaugeComesBackThroughAtmospheres) {
  SessionState s;
  s.AtmospherePsi = 14.6959f;
  const struct {
    Real typed;
    double back;
  } cases[] = {{1, 1.00000036}, {100, 100}};
  for (const auto& c : cases) {
    s.PressureGauge = c.typed;
    GaugeToAbsolute(s);
    AbsoluteToGauge(s);
    EXPECT_EQ(Bits(s.PressureGauge), Bits(static_cast<Real>(c.back))) << c.typed;
  }
}

TEST(CalculationCases, Case2AirAt70) {
  Loaded run(7);
  SessionState& s = run.state;
  s.Temperature = 70;
  s.Volume = 10;
  s.Mass = 100;
  ComputeCase2(s);
  EXPECT_EQ(Bits(s.MolarVolume), Bits(2.9000001f));    // rounded
  EXPECT_EQ(Bits(s.PressureAtm), Bits(8.300647f));     // rounded
  EXPECT_EQ(Bits(s.PressureGauge), Bits(107.2895737f));  // printed, case2-air-no-diagnostics
}

TEST(CalculationCases, Case1NitrogenThreeIterations) {
  Loaded run(5);
  SessionState& s = run.state;
  s.Temperature = 70;
  s.Volume = 10;
  s.PressureGauge = 100;
  ASSERT_TRUE(ComputeCase1(s, run.differences));
  EXPECT_EQ(Bits(s.PressureAtm), Bits(7.804619f));  // rounded
  EXPECT_EQ(Bits(s.MolarVolume), Bits(3.08773f));   // rounded
  EXPECT_EQ(Bits(s.Mass), Bits(90.7248993f));       // printed, first-pass-case1-nitrogen
  // The differences as first-pass-case1-nitrogen prints them.
  EXPECT_EQ(AsPrinted(run.differences.told), " 6.28233E-03 \n 3.862381E-05 \n 0 \n");
  EXPECT_EQ(Bits(s.Guess), Bits(s.MolarVolume));  // the last step moved it by 0
  EXPECT_EQ(Bits(s.TemperatureK), Bits(294.27112f));  // the conversion the solve started from
}

TEST(CalculationCases, Case3NitrogenGivesBackTenLitres) {
  Loaded run(5);
  SessionState& s = run.state;
  s.Temperature = 70;
  s.PressureGauge = 100;
  s.Mass = 90.7249f;
  s.Increment = 1;  // no diagnostic lines with a positive increment
  ASSERT_TRUE(ComputeCase3(s, run.differences));
  EXPECT_EQ(Bits(s.MolarVolume), Bits(3.08773f));  // rounded
  // printed as 10.0000000 by case3-nitrogen-round-trip, which no Real
  // but 10 prints as (its neighbours are 9.5e-7 away)
  EXPECT_EQ(Bits(s.Volume), Bits(10.0f));
  EXPECT_EQ(s.Mass, 90.7249f);
  EXPECT_TRUE(run.differences.told.empty());
}

// A gas whose constants are all 0 is ideal: the quartic -P v^4 + R T v^3
// has its root at R T / P, the first guess. With R T / P and its powers
// exact (powers of two), the first step moves by exactly 0 and the solver
// stops there, its Guess still the first one. A first guess formed in any
// other way needs further steps or lands elsewhere.
TEST(MolarVolumeSolver, FirstGuessIsTheIdealGasVolume) {
  const Real R = 0.08206f;
  const struct {
    Real temperatureK;
    Real pressureAtm;
    Real idealVolume;  // R T / P, worked out by hand
  } cases[] = {
      {256, R, 256},
      {0.5f, R / 4, 2},
      {2, R * 8, 0.25f},
  };
  for (const auto& c : cases) {
    SessionState s;
    RecordedDifferences differences;
    s.GasConstant = R;
    s.GasNumber = 1;  // every constant of the unloaded table is 0
    s.TemperatureK = c.temperatureK;
    s.PressureAtm = c.pressureAtm;
    s.Increment = 0;
    ASSERT_TRUE(SolveMolarVolume(s, differences)) << c.temperatureK;
    EXPECT_EQ(Bits(s.Guess), Bits(c.idealVolume)) << c.temperatureK;
    EXPECT_EQ(Bits(s.MolarVolume), Bits(c.idealVolume)) << c.temperatureK;
    EXPECT_EQ(AsPrinted(differences.told), " 0 \n") << c.temperatureK;
  }
}

TEST(MolarVolumeSolver, MethaneAtMinus300DoesNotConverge) {
  Loaded run(10);
  SessionState& s = run.state;
  s.Temperature = -300;
  s.Volume = 10;
  s.PressureGauge = 100;
  EXPECT_FALSE(ComputeCase1(s, run.differences));
  // Every iteration up to the bound is told, the last one too.
  EXPECT_EQ(run.differences.told.size(), static_cast<std::size_t>(kNewtonIterationBound));
  EXPECT_EQ(s.Mass, 0);  // abandoned before the mass
}

struct FaultCase {
  const char* name;
  int gas;
  int caseNumber;
  Real temperature, volume, pressure, mass;
  int error;
};

TEST(ArithmeticFaults, EachEndsWithItsErrorNumber) {
  const FaultCase cases[] = {
      {"case 2, mass 0", 7, 2, 70, 10, 0, 0, kErrorDivisionByZero},
      {"case 2, volume and mass 0: 0/0", 7, 2, 70, 0, 0, 0, kErrorOverflow},
      {"case 2, volume 0", 7, 2, 70, 0, 0, 100, kErrorDivisionByZero},
      {"case 1, gauge -14.6959", 5, 1, 70, 10, -14.6959f, 0, kErrorDivisionByZero},
      {"case 3, gauge -14.6959", 5, 3, 70, 0, -14.6959f, 50, kErrorDivisionByZero},
  };
  for (const FaultCase& c : cases) {
    Loaded run(c.gas);
    SessionState& s = run.state;
    s.Temperature = c.temperature;
    s.Volume = c.volume;
    s.PressureGauge = c.pressure;
    s.Mass = c.mass;
    s.Increment = 1;
    try {
      s.CaseNumber = static_cast<Real>(c.caseNumber);
      const bool done = ComputeSelectedCase(s, run.differences);
      ADD_FAILURE() << c.name << ": no fault, result " << done << " T=" << s.TemperatureK;
    } catch (const RaisedError& ending) {
      EXPECT_EQ(ending.errorNumber, c.error) << c.name;
    }
  }
}

TEST(ArithmeticFaults, StoreBeyondTheLargestRealIsOverflow) {
  try {
    StoreReal(ExtendedFromBits(0x407F, 0x83A7C6269E6BD7D6u));  // 3.5e38
    FAIL();
  } catch (const RaisedError& ending) {
    EXPECT_EQ(ending.errorNumber, kErrorOverflow);
  }
  // underflow is silent: 1e-50
  EXPECT_EQ(Bits(StoreReal(ExtendedFromBits(0x3F58, 0xEF73D256A5C0F77Du))), Bits(0.0f));
  // a denormal is kept, the nearest one: 1e-40
  EXPECT_EQ(Bits(StoreReal(ExtendedFromBits(0x3F7A, 0x8B61313BBABCE2C6u))), "0x000116C2");
}

TEST(ArithmeticFaults, PowersAsTheUnitFormsThem) {
  EXPECT_EQ(Power(0, 2), 0);
  EXPECT_EQ(Power(-2, 3), -Power(2, 3));
  EXPECT_EQ(Power(-2, 2), Power(2, 2));
#if !defined(TARVOLIN_SOFTWARE_ARITHMETIC)
  // 2^(4 log2 3) carries the logarithm's rounding: 81 and one unit.
  const ExtendedBits eightyOneAndOneUnit{0x4005, 0xA200000000000001u};
  EXPECT_EQ(BitsOfExtended(Power(3, 4)), eightyOneAndOneUnit);
  EXPECT_NE(Power(3, 4), Extended(81));
#else
  // The software arithmetic's powers are the exact power rounded once.
  EXPECT_EQ(BitsOfExtended(Power(3, 4)), BitsOfExtended(Extended(81)));
#endif
  try {
    StoreReal(Power(ExtendedFromBits(0x66EC, 0xDC724CD44411AF53u), 4) * 0);  // 1e3000: overflow, then inf * 0
    ADD_FAILURE() << "no fault";
  } catch (const RaisedError& ending) {
    EXPECT_EQ(ending.errorNumber, kErrorOverflow);
  }
}

TEST(ErrorMessages, EveryReachableErrorHasItsText) {
  const struct {
    int number;
    const char* text;
  } cases[] = {{2, "Syntax error"},      {4, "Out of DATA"},       {5, "Illegal function call"},
               {6, "Overflow"},          {11, "Division by zero"}, {13, "Type mismatch"},
               {62, "Unprintable error"}, {200, "Unprintable error"}};
  for (const auto& c : cases) EXPECT_STREQ(ErrorText(c.number), c.text) << c.number;
  EXPECT_STREQ(MessageText(kMessageRedoFromStart), "Redo from start");
  EXPECT_STREQ(MessageText(kMessageBreak), "*Break*");
  EXPECT_EQ(MessageText(0x1001), nullptr);
}

}  // namespace
