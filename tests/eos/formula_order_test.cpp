// Each formula whose order of evaluation is fixed, on an input where
// that order and a neighbouring one (the same terms grouped or summed
// otherwise) round to different Reals: the row holds only in the order
// written. The inputs come from tests/eos/order_search.cpp, which also tells
// which formulas have no such input (the conversions to kelvin and to
// atmospheres: no Real at all).
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "eos/calculation_cases.h"
#include "eos/molar_volume_solver.h"
#include "gasdata/gas_table.h"
#include "tests/test_text.h"

namespace {

Real R(std::uint32_t pattern) { return std::bit_cast<Real>(pattern); }
std::string Hex(std::uint32_t pattern) { return Bits(R(pattern)); }

class NoLines final : public SolverObserver {
 public:
  void IterationDifference(Real) override {}
};

SessionState WithGas(int gas) {
  SessionState s;
  LoadGasTable(s);
  s.GasNumber = static_cast<Real>(gas);
  return s;
}

TEST(FormulaOrder, AbsoluteToGaugeSubtractsFirst) {
  SessionState s = WithGas(1);
  s.PressureAtm = R(0xDF880000u);  // -1.96e19
  AbsoluteToGauge(s);
  EXPECT_EQ(Bits(s.PressureGauge), Hex(0xE179D48Eu));  // P atm - atm: 0xE179D48F
}

TEST(FormulaOrder, MassMultipliesThenDivides) {
  const struct {
    int gas;
    Real volume, molarVolume;
    std::uint32_t mass;
    const char* neighbour;
  } cases[] = {
      {9, 7630, 21.25f, 0x45BF17ECu, "(V / v) M: 0x45BF17ED"},
      {7, R(0x46A84933u), 0.171875f, 0x4A5DD4DAu, "(M / v) V: 0x4A5DD4DB"},
  };
  for (const auto& c : cases) {
    SessionState s = WithGas(c.gas);
    s.Volume = c.volume;
    s.MolarVolume = c.molarVolume;
    MassFromMolarVolume<CheckEachStore>(s);
    EXPECT_EQ(Bits(s.Mass), Hex(c.mass)) << c.neighbour;
  }
}

TEST(FormulaOrder, VolumeDividesThenMultiplies) {
  const struct {
    int gas;
    Real molarVolume, mass;
    std::uint32_t volume;
    const char* neighbour;
  } cases[] = {
      // Exactly 17446995 by any exact reckoning, a tie between two Reals;
      // divided first the quotient falls just short of it.
      {7, 1863, 271585, 0x4B851C29u, "(v m) / M: 17446996, 0x4B851C2A"},
      {9, R(0x438BE0DFu), R(0x47CC5E08u), 0x49D1D14Fu, "(v m) / M and (m / M) v: 0x49D1D14E"},
  };
  for (const auto& c : cases) {
    SessionState s = WithGas(c.gas);
    s.MolarVolume = c.molarVolume;
    s.Mass = c.mass;
    VolumeFromMolarVolume<CheckEachStore>(s);
    EXPECT_EQ(Bits(s.Volume), Hex(c.volume)) << c.neighbour;
  }
}

TEST(FormulaOrder, CaseTwoMolarVolumeMultipliesThenDivides) {
  const struct {
    int gas;
    Real volume, mass;
    std::uint32_t molarVolume;
    const char* neighbour;
  } cases[] = {
      {7, R(0x47B317B3u), 90112, 0x41EC139Au, "(M / m) V: 0x41EC139B"},
      {2, 72390, 17145, 0x42AA6F2Au, "(V / m) M: 0x42AA6F29"},
  };
  for (const auto& c : cases) {
    SessionState s = WithGas(c.gas);
    s.Temperature = 70;
    s.Volume = c.volume;
    s.Mass = c.mass;
    ComputeCase2(s);
    EXPECT_EQ(Bits(s.MolarVolume), Hex(c.molarVolume)) << c.neighbour;
  }
}

TEST(FormulaOrder, FirstGuessMultipliesThenDivides) {
  // (R T) / P: each row an input where one other grouping of the same
  // three factors rounds to another Real.
  const struct {
    Real temperatureK, pressureAtm;
    std::uint32_t guess;
    const char* neighbour;
  } cases[] = {
      {240, 1.25f, 0x417C169Cu, "(R / P) T: 0x417C169D"},
      {1335.5f, R(0x3F85A000u), 0x42D1F4A8u, "R (T / P): 0x42D1F4A9"},
  };
  for (const auto& c : cases) {
    SessionState s = WithGas(1);
    s.TemperatureK = c.temperatureK;
    s.PressureAtm = c.pressureAtm;
    StartMolarVolume<CheckEachStore>(s);
    EXPECT_EQ(Bits(s.Guess), Hex(c.guess)) << c.neighbour;
  }
}

TEST(FormulaOrder, ResidualAndSlopeFromTheHighestPowerDown) {
  const struct {
    std::uint32_t guess, coef0, coef1, coef2, coef3, coef4;
    std::uint32_t residual, slope;  // 0: not the point of the row
    const char* neighbour;
  } cases[] = {
      {0x3E400000u, 0x3EA610DDu, 0xC0924800u, 0x410D651Du, 0x4205712Du, 0xBCD97000u, 0xBB111898u, 0,
       "the residual summed from the constant up: 0xBB111897"},
#if !defined(TARVOLIN_SOFTWARE_ARITHMETIC)
      // Told apart only by the x87's own powers: with the exact ones both
      // orders give 0x3E8BCE10.
      {0x3EA00000u, 0x3968C1FCu, 0xBB922600u, 0xC2119128u, 0x43340000u, 0xC373669Bu, 0, 0x3E8BCE11u,
       "the slope with its factor 3 applied to the power first: 0x3E8BCE10"},
#endif
      {0x3E975264u, 0, 0xC2FCAD4Eu, 0x42911466u, 0x43F257ACu, 0xC3D2DF5Eu, 0, 0x2FC5F18Cu,
       "the slope with its factor 3 applied to the power first: 0x2FC5F18B"},
      {0x3E200000u, 0x3DD5D0AAu, 0xBF8F57E3u, 0x40EF0EB5u, 0x420B6000u, 0xBF035000u, 0, 0x40709184u,
       "the slope summed from the constant up: 0x40709183"},
      // The residual's five terms, x^4 C4 + x^3 C3 + x^2 C2 + C1 x + C0,
      // added one at a time from the left: each row an input where one
      // other grouping or nesting of them rounds to another Real.
      {0x3E400000u, 0x3990F000u, 0x3F0D3310u, 0xC0956800u, 0x40375680u, 0xC2F00000u, 0xBE42701Cu, 0,
       "the residual summed in pairs, ((x^4 C4 + x^3 C3) + (x^2 C2 + C1 x)) + C0: 0xBE42701D"},
      {0x3E400000u, 0x3BC0C2E8u, 0xBDA20000u, 0xC0600D9Cu, 0x3FC60000u, 0xC2C80000u, 0xBE7B5090u, 0,
       "the constant added to the linear term first, ((x^4 C4 + x^3 C3) + x^2 C2) + (C1 x + C0): 0xBE7B5091"},
      {0x3EE00000u, 0x3A13A4F0u, 0xB9C80000u, 0xC0000000u, 0x40A0F920u, 0xBFE00000u, 0xBCCF1C3Au, 0,
       "the cubic and square terms added first, ((x^4 C4 + (x^3 C3 + x^2 C2)) + C1 x) + C0: 0xBCCF1C3B"},
#if !defined(TARVOLIN_SOFTWARE_ARITHMETIC)
      // With the x87's powers of 2.5, which are not the exact ones.
      {0x40200000u, 0x3BC00000u, 0x3E75D000u, 0xBD635000u, 0x3F780000u, 0xC0400000u, 0xC2CB9553u, 0,
       "the residual nested, (((C4 x + C3) x + C2) x + C1) x + C0: 0xC2CB9552"},
#endif
  };
  for (const auto& c : cases) {
    SessionState s;
    s.Increment = 1;  // no lines
    s.Guess = R(c.guess);
    s.Coef0 = R(c.coef0);
    s.Coef1 = R(c.coef1);
    s.Coef2 = R(c.coef2);
    s.Coef3 = R(c.coef3);
    s.Coef4 = R(c.coef4);
    NoLines lines;
    (void)NewtonIteration<CheckEachStore>(s, lines, 1, PowersOfGuess(s));
    if (c.residual != 0) {
      EXPECT_EQ(Bits(s.Residual), Hex(c.residual)) << c.neighbour;
    }
    if (c.slope != 0) {
      EXPECT_EQ(Bits(s.Slope), Hex(c.slope)) << c.neighbour;
    }
  }
}

}  // namespace
