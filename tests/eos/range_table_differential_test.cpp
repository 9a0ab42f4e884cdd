// The range table with each row's faults tested once after the row
// against the same table with every store checked: random and chosen
// states, faults before and in the middle of a table, rows the solver gives
// up on, tables that stall. Output, ending and every variable must agree.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "console/base/errors.h"
#include "tests/eos/range_table_runs.h"

namespace {

enum class Ending { Rows, Stalled, NotConverged, FaultFirstRow, FaultLater, CutShort };

const char* EndingName(Ending ending) {
  switch (ending) {
    case Ending::Rows: return "rows";
    case Ending::Stalled: return "stalled";
    case Ending::NotConverged: return "not converged";
    case Ending::FaultFirstRow: return "fault in the first row";
    case Ending::FaultLater: return "fault after some rows";
    case Ending::CutShort: return "cut short";
  }
  return "?";
}

std::size_t CountRows(const std::string& output) {
  // Every line but the solver's messages is a row.
  std::size_t rows = 0;
  for (std::size_t line = 0, end = 0; (end = output.find("\r\n", line)) != std::string::npos; line = end + 2)
    if (output.compare(line, 10, "Difference") != 0 && output.compare(line, 6, "Newton") != 0) ++rows;
  return rows;
}

Ending Classify(const RangeTableOutcome& run) {
  if (run.cutShort) return Ending::CutShort;
  if (run.raised) return CountRows(run.output) == 0 ? Ending::FaultFirstRow : Ending::FaultLater;
  if (run.output.ends_with("Newton method did not converge\r\n")) return Ending::NotConverged;
  const SessionState& s = run.state;
  const bool due = s.RangeStep >= 0 ? s.Temperature <= s.RangeLimit : s.Temperature >= s.RangeLimit;
  return due ? Ending::Stalled : Ending::Rows;
}

Ending RunBothWays(const RangeTableInputs& inputs) {
  static RangeTableOutcome fast, checked;  // a session state each: not on the stack
  RunRangeTable(inputs, RowChecks::AfterEachRow, fast);
  RunRangeTable(inputs, RowChecks::AtEachStore, checked);
  const std::string difference = CompareOutcomes(fast, checked);
  EXPECT_EQ(difference, "") << DescribeInputs(inputs);
  return Classify(checked);
}

TEST(RangeTableRowChecks, ChosenTablesEndAlikeBothWays) {
  struct Case {
    const char* name;
    RangeTableInputs inputs;
    Ending ending;
    std::size_t rows;
    int error;
  };
  const Case cases[] = {
      {"Nitrogen, 0 to 20 by 1", {5, 1, 10, 100, 0, 0, 20, 1, 0}, Ending::Rows, 21, 0},
      {"every gas's case 3, -100 to 500 by 25", {8, 3, 0, 250, 50, -100, 500, 25, 7}, Ending::Rows, 25, 0},
      {"case 2, Air", {7, 2, 10, 0, 120, 32, 212, 10, 0}, Ending::Rows, 19, 0},
      {"case 2, mass 0: division by zero", {7, 2, 10, 0, 0, 0, 10, 1, 0}, Ending::FaultFirstRow, 0,
       kErrorDivisionByZero},
      {"case 1, no absolute pressure", {5, 1, 10, -14.6959f, 0, 0, 10, 1, 0}, Ending::FaultFirstRow, 0,
       kErrorDivisionByZero},
      {"case 2, pressure beyond the largest Real at a warmer row", {1, 2, 1e-3f, 0, 1e3f, 1e29f, 4e30f, 2e29f, 0},
       Ending::FaultLater, 3, kErrorOverflow},
      {"temperature past the largest Real after a row", {5, 2, 10, 0, 100, 3e38f, 3.4e38f, 3e38f, 0},
       Ending::FaultLater, 1, kErrorOverflow},
      {"Methane from -320: the solver gives up", {10, 1, 10, 100, 0, -320, -250, 10, 0}, Ending::NotConverged, 0, 0},
      // Four rows side by side, the third solve needing one iteration past
      // the bound of 100: the group is given up, its rows go one at a time,
      // two are shown, and the third ends the table.
      {"Methane at 630 psig from -113: the row at -111 needs 101 iterations", {10, 1, 10, 630, 0, -113, -105, 1, 0},
       Ending::NotConverged, 2, 0},
      // The same place in a group, the third solve converging at the
      // bound's own iteration: all eight rows.
      {"Oxygen at 170 psig from -277: the row at -275 needs 100 iterations", {6, 1, 10, 170, 0, -277, -270, 1, 0},
       Ending::Rows, 8, 0},
      {"a step lost in rounding", {5, 1, 10, 100, 0, 1e8f, 2e8f, 1, 0}, Ending::Stalled, 1, 0},
      {"a zero step, every iteration shown", {5, 1, 10, 100, 0, 70, 80, 0, 0}, Ending::Stalled, 1, 0},
      {"a negative step", {5, 3, 0, 100, 40, 100, 90, -2.5f, 0}, Ending::Rows, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    static RangeTableOutcome checked;
    EXPECT_EQ(RunBothWays(c.inputs), c.ending) << c.name;
    RunRangeTable(c.inputs, RowChecks::AtEachStore, checked);
    if (c.rows != 0) {
      EXPECT_EQ(CountRows(checked.output), c.rows);
    }
    EXPECT_EQ(checked.errorNumber, c.error);
  }
}

// Magnitudes from the tiniest to the largest Reals, ordinary values and the
// edges that fault.
Real RandomReal(std::mt19937& random, bool positive) {
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_real_distribution<double> unit(0, 1);
  double value = 0;
  switch (kind(random)) {
    case 0: value = 0; break;
    case 1: value = -14.6959; break;
    case 2: case 3: value = std::pow(10.0, -40 + 78.5 * unit(random)); break;
    default: value = 1000 * unit(random); break;
  }
  if (!positive && unit(random) < 0.3) value = -value;
  return static_cast<Real>(std::fmin(value, 3.4e38));
}

TEST(RangeTableRowChecks, RandomTablesAgreeBothWays) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> gas(1, 10), caseNumber(1, 3), rows(0, 12), kind(0, 9);
  std::uniform_real_distribution<double> unit(0, 1);
  int endings[6] = {};
  for (int run = 0; run < 1500; ++run) {
    RangeTableInputs in;
    in.gas = gas(random);
    in.caseNumber = caseNumber(random);
    in.volume = RandomReal(random, false);
    in.pressureGauge = RandomReal(random, false);
    in.mass = RandomReal(random, false);
    in.leftOver = RandomReal(random, false);
    switch (kind(random)) {
      case 0: case 1: case 2:  // huge
        in.start = static_cast<Real>(std::pow(10.0, 25 + 13.5 * unit(random)));
        break;
      case 3: in.start = static_cast<Real>(-459.7 + unit(random)); break;                    // near 0 K
      case 4: in.start = static_cast<Real>(-600 + 300 * unit(random)); break;                // very cold
      default: in.start = static_cast<Real>(-300 + 1500 * unit(random)); break;
    }
    const int k = kind(random);
    if (k == 0) {
      in.increment = 0;
    } else if (k == 1) {
      in.increment = static_cast<Real>(-50 * unit(random));
    } else {
      in.increment = static_cast<Real>(std::pow(10.0, -8 + 12 * unit(random)));
      if (k <= 4) in.increment = static_cast<Real>(std::fmin(std::fabs(in.start) * (0.1 + 2 * unit(random)), 3.4e38));
    }
    in.stop = static_cast<Real>(
        std::fmin(std::fmax(static_cast<double>(in.start) + static_cast<double>(in.increment) * rows(random), -3.4e38),
                  3.4e38));
    if (kind(random) == 0) {
      // Up to the largest Real, where the temperature or the pressure of
      // case 2 overflows after some rows.
      in.start = static_cast<Real>(std::pow(10.0, 28 + 10 * unit(random)));
      in.increment = static_cast<Real>(static_cast<double>(in.start) * (0.5 + 2 * unit(random)));
      in.stop = 3.4e38f;
      if (unit(random) < 0.5) {
        in.caseNumber = 2;
        in.volume = static_cast<Real>(std::pow(10.0, -3 + 3 * unit(random)));
        in.mass = static_cast<Real>(std::pow(10.0, 3 * unit(random)));
      }
    }
    ++endings[static_cast<int>(RunBothWays(in))];
    if (HasFailure()) break;
  }
  // The states must reach every way a table ends (the output bound aside).
  for (int ending = 0; ending < 5; ++ending)
    EXPECT_GE(endings[ending], 10) << EndingName(static_cast<Ending>(ending));
}

}  // namespace
