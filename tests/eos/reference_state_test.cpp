// A published state set beside the program's own figures: the textbook's
// nitrogen at 175 K with 0.00375 m^3/kg, for which it gives the
// Beattie-Bridgeman pressure as 10,110 kPa absolute (10,000 measured).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "console/program_ending.h"
#include "dialogue/main_program.h"
#include "tests/console_fixture.h"

namespace {

// The line of the report that starts with `label`, without its line end.
std::string ReportLine(const std::string& transcript, const std::string& label) {
  const std::size_t start = transcript.rfind("\r\n" + label);
  if (start == std::string::npos) return "";
  const std::size_t end = transcript.find("\r\n", start + 2);
  return transcript.substr(start + 2, end - start - 2);
}

TEST(ReferenceStates, TextbookNitrogenAt175Kelvin) {
  // 175 K is -144.67 deg F; 3.75 litres hold 1000 grams.
  StreamConsole sc("5\n-144.67\n2\n3.75,1000\nE\n");
  ASSERT_EQ(RunProgram(sc.console, nullptr, MainProgram), 0);
  const std::string& out = sc.output.text;

  // The program's own figures, to the last printed digit.
  EXPECT_EQ(ReportLine(out, "Nitrogen "), "Nitrogen              at %-144.67 (deg. f)");
  EXPECT_EQ(ReportLine(out, "Pressure (psig)"), "Pressure (psig).......   1451.9005127");
  EXPECT_EQ(ReportLine(out, "Pressure (pascal)"), "Pressure (pascal).....      1.001E+07");
  EXPECT_EQ(ReportLine(out, "Volume (liters)"), "Volume (liters).......      3.7500000");
  EXPECT_EQ(ReportLine(out, "Mass (grams)"), "Mass (grams)..........   1000.0000000");

  // Against the published figure: gauge to absolute with the program's
  // atmosphere of 14.6959 psi, psi to kPa by 6.894757. The textbook worked
  // with its own gas constant and conversions and rounds to 10 kPa, so
  // 5 kPa (0.05 %) is asked: far inside the 1.1 % by which the equation
  // misses the measurement.
  const std::string psig = ReportLine(out, "Pressure (psig)").substr(22);
  const double absoluteKilopascal = (std::strtod(psig.c_str(), nullptr) + 14.6959) * 6.894757;
  EXPECT_NEAR(absoluteKilopascal, 10110.0, 5.0);
  EXPECT_GT(absoluteKilopascal, 10000.0 * 1.005) << "the measured 10,000 kPa is missed by about 1 %";
}

}  // namespace
