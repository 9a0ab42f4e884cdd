// The conversions, the three cases and the solver, on the values the
// program is known to give.
#include <gtest/gtest.h>

#include "tests/test_text.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/number/errors.h"
#include "eos/calculation_cases.h"
#include "eos/molar_volume_solver.h"
#include "gasdata/gas_table.h"
#include "tests/console_fixture.h"

namespace {

// A session with the gas table loaded and a gas selected, beside a console that collects what is
// printed. Tests fill in the remaining variables through a reference, so the object has to stay
// alive as long as that reference.
struct Loaded {
  Loaded(int gas) {
    LoadGasTable(state);
    state.GasNumber = static_cast<Real>(gas);
  }
  SessionState state;
  StreamConsole streams{""};
};

// The bits are compared because another order of operations could round differently. 70 gives 38 *
// 5 / 9 = 21.1111, and with 273.16 added 294.2711; the offset is 273.16 here, not 273.15.
TEST(UnitConversions, FahrenheitToKelvinInItsOrder) {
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

// The round trip need not be exact: near 15.7, the sum of 1 and the atmosphere, floats lie further
// apart than near 1, so 1 comes back three float steps too high, while 100 returns unchanged. No
// gas table is loaded, so the atmosphere is set by hand.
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

// 10 litres holding 100 grams at 29 grams per mole make 2.9 litres per mole. The pressure of
// 8.300647 atmospheres times 14.6959, less one atmosphere, is the 107.2896 psi gauge expected
// below.
TEST(CalculationCases, Case2AirAt70) {
  Loaded run(7);
  SessionState& s = run.state;
  s.Temperature = 70;
  s.Volume = 10;
  s.Mass = 100;
  ASSERT_TRUE(ComputeCase2(s, run.streams.console));
  EXPECT_EQ(Bits(s.MolarVolume), Bits(2.9000001f));
  EXPECT_NEAR(s.PressureAtm, 8.300647, 5e-6);
  EXPECT_NEAR(s.PressureGauge, 107.2896, 5e-4);
  EXPECT_EQ(run.streams.output.text, "");  // no solver, no diagnostic line
}

// 100 psi gauge is 114.6959 / 14.6959 = 7.804619 atmospheres. The solver finds the molar volume
// from it, and the mass follows from the 10 litres.
TEST(CalculationCases, Case1NitrogenThreeIterations) {
  Loaded run(5);
  SessionState& s = run.state;
  s.Temperature = 70;
  s.Volume = 10;
  s.PressureGauge = 100;
  ASSERT_TRUE(ComputeCase1(s, run.streams.console));
  EXPECT_NEAR(s.PressureAtm, 7.804619, 5e-6);
  EXPECT_NEAR(s.MolarVolume, 3.08773, 5e-6);
  EXPECT_NEAR(s.Mass, 90.7249, 5e-4);
  // The whole transcript is compared, including the space before each line end, so the number of
  // iterations and the number format are both fixed here.
  EXPECT_EQ(run.streams.output.text,
            "Difference by Newton method = 6.28233E-03 \r\n"
            "Difference by Newton method = 3.862381E-05 \r\n"
            "Difference by Newton method = 0 \r\n");
  EXPECT_EQ(s.Volume, 10);  // case 1 leaves the volume alone
}

// The inverse of the case 1 test: its temperature, pressure and resulting mass go in, and its 10
// litres must come out, within the error of a mass given to six digits.
TEST(CalculationCases, Case3NitrogenGivesBackTenLitres) {
  Loaded run(5);
  SessionState& s = run.state;
  s.Temperature = 70;
  s.PressureGauge = 100;
  s.Mass = 90.7249f;
  s.Increment = 1;  // no diagnostic lines with a positive increment
  ASSERT_TRUE(ComputeCase3(s, run.streams.console));
  EXPECT_NEAR(s.Volume, 10.000, 5e-4);
  EXPECT_EQ(s.Mass, 90.7249f);
  EXPECT_EQ(run.streams.output.text, "");
}

TEST(MolarVolumeSolver, FirstGuessIsTheIdealGasVolume) {
  Loaded run(5);
  SessionState& s = run.state;
  s.Temperature = 70;
  s.PressureGauge = 100;
  s.Increment = 1;
  // The solver works from atmospheres and kelvin, so both conversions must come before it when it
  // is called without one of the cases.
  GaugeToAbsolute(s);
  FahrenheitToKelvin(s);
  ASSERT_TRUE(SolveMolarVolume(s, run.streams.console));
  // The guess of the last iteration, less than 1e-6 from the root.
  EXPECT_NEAR(s.Guess, 3.08773, 1e-5);
  // The expected product is formed in long double and rounded to a Real once, and the stored
  // coefficient has to match it to the last bit.
  EXPECT_EQ(Bits(s.Coef3), Bits(static_cast<Real>(static_cast<long double>(s.GasConstant) * s.TemperatureK)));
  EXPECT_EQ(s.Coef4, -s.PressureAtm);
}

TEST(MolarVolumeSolver, MethaneAtMinus300DoesNotConverge) {
  Loaded run(10);
  SessionState& s = run.state;
  s.Temperature = -300;
  s.Volume = 10;
  s.PressureGauge = 100;
  EXPECT_FALSE(ComputeCase1(s, run.streams.console));
  const std::string& out = run.streams.output.text;
  std::size_t lines = 0;
  // Each search resumes one byte after the previous match, so every diagnostic line counts once;
  // there must be one for each iteration up to the bound.
  for (std::size_t at = out.find("Difference by Newton method ="); at != std::string::npos;
       at = out.find("Difference by Newton method =", at + 1))
    ++lines;
  EXPECT_EQ(lines, static_cast<std::size_t>(kNewtonIterationBound));
  EXPECT_TRUE(out.ends_with("Newton method did not converge\r\n"));
  EXPECT_EQ(s.Mass, 0);  // abandoned before the mass
}

// One row of the fault table. The quantity that a case computes is given as 0: the mass in case 1,
// the pressure in case 2, the volume in case 3.
struct FaultCase {
  const char* name;
  int gas;
  int caseNumber;
  Real temperature, volume, pressure, mass;
  int error;
};

// A gauge pressure of -14.6959 makes the absolute pressure zero, which the molar volume is divided
// by. 0/0 is expected as an overflow, unlike a nonzero number divided by zero.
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
      bool done = c.caseNumber == 1   ? ComputeCase1(s, run.streams.console)
                  : c.caseNumber == 2 ? ComputeCase2(s, run.streams.console)
                                      : ComputeCase3(s, run.streams.console);
      ADD_FAILURE() << c.name << ": no fault, result " << done << " T=" << s.TemperatureK;
    } catch (const ProgramEnding& ending) {
      EXPECT_EQ(ending.errorNumber, c.error) << c.name;
      EXPECT_EQ(ending.exitStatus, 255) << c.name;
    }
  }
}

// The largest Real is about 3.4028e38, so 3.5e38 cannot be stored. At the other end, 1e-50 lies
// below the smallest denormal, about 1.4e-45, and becomes 0, while 1e-40 lies above it and must
// not be flushed to zero.
TEST(ArithmeticFaults, StoreBeyondTheLargestRealIsOverflow) {
  try {
    StoreReal(3.5e38L);
    FAIL();
  } catch (const ProgramEnding& ending) {
    EXPECT_EQ(ending.errorNumber, kErrorOverflow);
  }
  EXPECT_EQ(StoreReal(1e-50L), 0.0f);  // underflow is silent
  EXPECT_GT(StoreReal(1e-40L), 0.0f);  // a denormal is kept
}

TEST(ArithmeticFaults, PowersAsTheUnitFormsThem) {
  EXPECT_EQ(Power(0, 2), 0);
  EXPECT_EQ(Power(-2, 3), -Power(2, 3));
  EXPECT_EQ(Power(-2, 2), Power(2, 2));
  // Doubles near 81 are about 1.4e-14 apart, so this tolerance accepts only 81 itself after the
  // cast, while leaving room for an error in the lower bits of the long double.
  EXPECT_NEAR(static_cast<double>(Power(3, 4)), 81.0, 1e-15);
  try {
    // 1e12000 is beyond the extended range, which ends near 1e4932. The resulting invalid product
    // must end as an overflow, like 0/0 in the fault table.
    StoreReal(Power(1e3000L, 4) * 0);  // overflow, then inf * 0
    ADD_FAILURE() << "no fault";
  } catch (const ProgramEnding& ending) {
    EXPECT_EQ(ending.errorNumber, kErrorOverflow);
  }
}

// Numbers without a text of their own, such as 62 and 200, get the shared "Unprintable error".
// MessageText has no such fallback for 0x1001: it returns null, which a caller must expect.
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
