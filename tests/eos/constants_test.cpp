// Every constant of the formulas is the Real nearest its decimal value,
// pinned here by its bits where it is used: a neighbouring Real (the last
// digit changed) gives other bits in each row.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "eos/calculation_cases.h"
#include "eos/molar_volume_solver.h"
#include "eos/range_table.h"
#include "gasdata/gas_table.h"
#include "tests/test_text.h"

namespace {

// A bit pattern as Bits shows a Real's.
std::string Hex(std::uint32_t pattern) { return Bits(std::bit_cast<Real>(pattern)); }

class NoLines final : public SolverObserver {
 public:
  void IterationDifference(Real) override {}
};

class CountedRows final : public TableRowSink {
 public:
  void Row(const TableRow& row) override { temperatures.push_back(row.Temperature); }
  std::vector<Real> temperatures;
};

TEST(Constants, TheAtmosphereAndTheGasConstantAsLoaded) {
  SessionState s;
  LoadGasTable(s);
  EXPECT_EQ(Bits(s.AtmospherePsi), Hex(0x416B2268u));  // 14.6959 (14.6958 is 0x416B2222)
  EXPECT_EQ(Bits(s.GasConstant), Hex(0x3DA80F13u));    // 0.08206 (0.08207 is 0x3DA814A6)
}

// 2 atm is one atmosphere above the outside: the gauge pressure is the
// atmosphere itself, and the pascal figure that times 6894.757.
TEST(Constants, ThePascalFactor) {
  SessionState s;
  s.AtmospherePsi = 14.6959f;
  s.PressureAtm = 2;
  ReportPressures(s);
  EXPECT_EQ(Bits(s.PressureGauge), Hex(0x416B2268u));
  EXPECT_EQ(Bits(s.PressurePascal), Hex(0x47C5E654u));  // with 6894.758, 0x47C5E656; with 6894.756, 0x47C5E652
}

TEST(Constants, TheIcePointOfTheKelvinScale) {
  const struct {
    Real fahrenheit;
    std::uint32_t kelvin;
  } cases[] = {
      {32, 0x4388947Bu},   // 273.16 itself (273.15 is 0x43889333)
      {-459.67f, 0x3C23C71Cu},  // 0.00999 K (with 273.15 about 0.0)
  };
  for (const auto& c : cases) {
    SessionState s;
    s.Temperature = c.fahrenheit;
    FahrenheitToKelvin(s);
    EXPECT_EQ(Bits(s.TemperatureK), Hex(c.kelvin)) << c.fahrenheit;
  }
}

// One Newton step on f(v) = v - d (slope 1), from the guess G: the step
// is d - G, and the solve stops when its size is not above 1e-6.
TEST(Constants, TheNewtonTolerance) {
  const struct {
    Real guess;
    Real d;
    NewtonStep step;
  } cases[] = {
      {1, 1.000002f, NewtonStep::Again},        // 2.0266e-6: above 1e-6, below 1e-5
      {1, 0x1.000012p0f, NewtonStep::Again},    // 1.0729e-6
      {1, 0x1.00001p0f, NewtonStep::Converged}, // 9.537e-7
      {1, 0x1.ffffdep-1f, NewtonStep::Again},   // 1.0133e-6 below the guess
      {1, 0x1.ffffe0p-1f, NewtonStep::Converged},
      {0, 1e-6f, NewtonStep::Converged},        // exactly the tolerance: not above it
      {0, 0x1.0c6f7cp-20f, NewtonStep::Again},  // the next Real above it
  };
  for (const auto& c : cases) {
    SessionState s;
    s.Increment = 1;  // no lines
    s.Guess = c.guess;
    s.Coef1 = 1;
    s.Coef0 = -c.d;
    NoLines lines;
    EXPECT_EQ(NewtonIteration<CheckEachStore>(s, lines, 1, PowersOfGuess(s)), c.step) << c.guess << " to " << c.d;
    EXPECT_EQ(Bits(s.MolarVolume), Bits(c.d)) << c.d;
  }
}

// The table's stop takes a margin of 1e-5: a row that rounding carried
// just past the stop is still due; one a full step past it is not.
TEST(Constants, TheRangeMarginKeepsARowRoundingCarriedPastTheStop) {
  const struct {
    Real start, stop, step;
    std::size_t rows;
  } cases[] = {
      {0.1f, 1, 0.1f, 10},       // the tenth row is 1.0000001
      {1, 1, 0.000011f, 1},      // 1.000011 is past the margin
      {1, 1, 0.0000095f, 2},     // 1.0000095 is within it
  };
  for (const auto& c : cases) {
    SessionState s;
    LoadGasTable(s);
    s.GasNumber = 7;
    s.CaseNumber = 2;
    s.Volume = 10;
    s.Mass = 100;
    s.RangeStart = c.start;
    s.RangeStop = c.stop;
    s.Increment = c.step;
    CountedRows rows;
    NoLines lines;
    EXPECT_EQ(RangeTableRows(s, rows, lines), TableEnd::Finished);
    EXPECT_EQ(rows.temperatures.size(), c.rows) << c.start << " to " << c.stop << " by " << c.step;
  }
}

}  // namespace
