#include "gasdata/gas_table.h"

#include <gtest/gtest.h>

#include "tests/test_text.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

TEST(GasTableLoad, ConstantsAndGasNumber) {
  SessionState s;
  LoadGasTable(s);
  EXPECT_EQ(Bits(s.AtmospherePsi), "0x416B2268");
  EXPECT_EQ(Bits(s.GasConstant), "0x3DA80F13");
  EXPECT_EQ(Bits(s.GasNumber), "0x41200000");
  EXPECT_EQ(s.LoopIndex, 11);
}

TEST(GasTableLoad, RowsAsTheRecordsGiveThem) {
  SessionState s;
  LoadGasTable(s);
  const struct {
    int row;
    const char* name;
    Real A0, a, B0, b, MolarMass;
  } rows[] = {
      {1, "Helium", .0216f, .05984f, .014f, 0, 4.0026f},
      {4, "Hydrogen", .1975f, -.00506f, .02096f, -.04359f, 2.01594f},
      {7, "Air", 1.3012f, .01931f, .04611f, -.001101f, 29},
      {8, "Carbon Dioxide", 5.0065f, .07132f, .10476f, .07235f, 44.00995f},
      {10, "Methane", 2.2769f, .01855f, .05587f, -.01587f, 16.04303f},
  };
  for (const auto& r : rows) {
    const GasRecord& g = s.Gases.Row(r.row);
    EXPECT_EQ(std::string(g.Name.data(), g.Name.size()), r.name);
    EXPECT_EQ(Bits(g.A0), Bits(r.A0)) << r.name;
    EXPECT_EQ(Bits(g.a), Bits(r.a)) << r.name;
    EXPECT_EQ(Bits(g.B0), Bits(r.B0)) << r.name;
    EXPECT_EQ(Bits(g.b), Bits(r.b)) << r.name;
    EXPECT_EQ(Bits(g.MolarMass), Bits(r.MolarMass)) << r.name;
  }
}

TEST(GasTableLoad, CIsScaledInExtendedPrecisionAndRoundedAgain) {
  SessionState s;
  LoadGasTable(s);
  EXPECT_EQ(Bits(s.Gases.Row(2).c), Bits(1010.000061f));  // Neon: not exactly 1010
  EXPECT_NE(s.Gases.Row(2).c, 1010.0f);
  EXPECT_EQ(s.Gases.Row(1).c, 40.0f);                   // Helium
  EXPECT_EQ(s.Gases.Row(9).c, 4768700.0f);              // Ammonia
}

}  // namespace
