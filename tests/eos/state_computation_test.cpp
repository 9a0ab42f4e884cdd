// One state computed whole: the same Reals as the case and the report's
// pressures computed the dialogue's way, on the fast path and the checked
// one alike; each further figure its formula over the stored Reals,
// rounded once; and a fault names the quantity being formed.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "console/base/errors.h"
#include "eos/calculation_cases.h"
#include "eos/state_computation.h"
#include "gasdata/gas_table.h"

namespace {

// Wider than the extended format, to stand for the exact value: quadruple
// precision, the compiler's long double where it has that many bits.
#if LDBL_MANT_DIG >= 113
typedef long double Exact;
#else
__extension__ typedef __float128 Exact;
#endif

std::uint32_t Bits(Real value) { return std::bit_cast<std::uint32_t>(value); }

SessionState StateOf(int gas, int caseNumber, Real temperature, Real volume, Real pressure, Real mass) {
  SessionState s;
  LoadGasTable(s);
  s.GasNumber = static_cast<Real>(gas);
  s.CaseNumber = static_cast<Real>(caseNumber);
  s.Temperature = temperature;
  s.Volume = volume;
  s.PressureGauge = pressure;
  s.Mass = mass;
  return s;
}

// Rounded once from the exact value: within half a unit in the last place
// of the Real, and a hair more for the extended formula's own roundings.
void ExpectRoundedOnce(Real figure, Exact exact, const char* name) {
  const Real below = std::nextafter(figure, -INFINITY);
  const Real above = std::nextafter(figure, INFINITY);
  const Exact halfUlp = (static_cast<Exact>(above) - static_cast<Exact>(below)) / 4;
  const Exact off = exact > figure ? exact - figure : figure - exact;
  EXPECT_LE(static_cast<double>(off), static_cast<double>(halfUlp * (1 + static_cast<Exact>(0x1p-20)))) << name;
}

TEST(StateComputation, GivesTheCasesRealsAndEachFigureByItsFormula) {
  std::mt19937 random(20261225);
  int computed = 0;
  for (int i = 0; i < 3000; ++i) {
    const int gas = 1 + static_cast<int>(random() % GasTable::kRows);
    const int caseNumber = 1 + static_cast<int>(random() % 3);
    std::uniform_real_distribution<float> temperature(-300, 900), volume(0.1f, 500), pressure(-10, 3000),
        mass(0.1f, 5000);
    SessionState s = StateOf(gas, caseNumber, temperature(random), volume(random), pressure(random), mass(random));
    SessionState dialogue = s;
    SilentSolver silent;
    StateFigures figures;
    StateQuantity forming;
    s.Increment = static_cast<Real>(i % 2);  // the fast path, then the checked one
    dialogue.Increment = s.Increment;
    bool converged = false;
    try {
      converged = ComputeSelectedCase(dialogue, silent);
      if (converged) ReportPressures(dialogue);
    } catch (const RaisedError&) {
      ResetArithmetic();
      EXPECT_THROW((void)ComputeState(s, silent, figures, forming), RaisedError);
      ResetArithmetic();
      continue;
    }
    ASSERT_EQ(ComputeState(s, silent, figures, forming), converged);
    if (!converged) continue;
    ++computed;
    EXPECT_EQ(std::memcmp(&s.Reals(), &dialogue.Reals(), sizeof(SessionReals)), 0) << "state " << i;
    const Exact atmosphere = s.AtmospherePsi;
    ExpectRoundedOnce(figures.absolutePsi, static_cast<Exact>(s.PressureGauge) + atmosphere, "psia");
    ExpectRoundedOnce(figures.absoluteKPa, (static_cast<Exact>(s.PressureGauge) + atmosphere) * 6894.757f / 1000,
                      "kPa");
    ExpectRoundedOnce(figures.kelvin, (static_cast<Exact>(s.Temperature) - 32) * 5 / 9 + static_cast<Exact>(27315) / 100, "K");
    ExpectRoundedOnce(figures.density, static_cast<Exact>(s.Mass) / s.Volume, "density");
    EXPECT_EQ(Bits(figures.molarVolume), Bits(s.MolarVolume));
    ExpectRoundedOnce(figures.compressibility,
                      static_cast<Exact>(s.PressureAtm) * s.MolarVolume /
                          (static_cast<Exact>(s.GasConstant) * s.TemperatureK),
                      "Z");
    if (HasFailure()) return;
  }
  EXPECT_GT(computed, 2000);
}

TEST(StateComputation, AKelvinOnTheScaleOf27315AndAnIdealGasNearOne) {
  SessionState s = StateOf(7, 2, 68, 10, 0, 100);
  SilentSolver silent;
  StateFigures figures;
  StateQuantity forming;
  ASSERT_TRUE(ComputeState(s, silent, figures, forming));
  EXPECT_EQ(figures.kelvin, 293.15f);
  EXPECT_EQ(figures.density, 10.0f);
  EXPECT_NEAR(figures.compressibility, 1.0f, 0.01f);
}

TEST(StateComputation, AFaultNamesTheQuantityBeingFormed) {
  const struct {
    int caseNumber;
    Real temperature, volume, pressure, mass;
    StateQuantity forming;
    int error;
  } cases[] = {
      {2, 70, 10, 0, 0, StateQuantity::MolarVolume, kErrorDivisionByZero},
      {2, 70, 3e38f, 0, 1e-3f, StateQuantity::MolarVolume, kErrorOverflow},
      {1, 100, 3e38f, 100, 0, StateQuantity::Mass, kErrorOverflow},
      {3, 100, 0, -14, 3e38f, StateQuantity::Volume, kErrorOverflow},
      {1, 70, 10, -14.6959f, 0, StateQuantity::MolarVolume, kErrorDivisionByZero},
      {1, 70, 10, 3e38f, 0, StateQuantity::PascalPressure, kErrorOverflow},
  };
  for (const auto& c : cases) {
    for (Real increment : {0.0f, 1.0f}) {
      SessionState s = StateOf(5, c.caseNumber, c.temperature, c.volume, c.pressure, c.mass);
      s.Increment = increment;
      SilentSolver silent;
      StateFigures figures;
      StateQuantity forming{};
      int error = 0;
      try {
        (void)ComputeState(s, silent, figures, forming);
      } catch (const RaisedError& raised) {
        error = raised.errorNumber;
      }
      ResetArithmetic();
      EXPECT_EQ(error, c.error) << "case " << c.caseNumber << " increment " << increment;
      EXPECT_EQ(static_cast<int>(forming), static_cast<int>(c.forming))
          << "case " << c.caseNumber << " increment " << increment;
    }
  }
}

}  // namespace
