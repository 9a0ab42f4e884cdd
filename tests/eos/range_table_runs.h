#pragma once
// One range table run both ways, with the row's faults tested after it and
// with every store checked, on redirected output: what each printed, how
// it ended and every session variable afterwards. For the differential
// test and the fuzz target.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dialogue/result_report.h"
#include "session/session_state.h"

// The inputs of a table: the state before its rows, as the dialogue leaves
// it (the variables a row writes hold whatever the last command left).
struct RangeTableInputs {
  int gas = 5;
  int caseNumber = 1;
  Real volume = 10, pressureGauge = 100, mass = 0;
  Real start = 0, stop = 10, increment = 1;
  // Left over in the variables a row writes, before the first row.
  Real leftOver = 0;
};

struct RangeTableOutcome {
  std::string output;
  bool cutShort = false;        // stopped at the output bound
  bool raised = false;          // ended by an error
  std::uint16_t errorNumber = 0;
  std::uint8_t exitStatus = 0;
  std::uint16_t segment = 0, offset = 0;
  SessionState state;
};

// Output past this many bytes stops the run (it may print millions of rows).
inline constexpr std::size_t kRangeTableOutputLimit = std::size_t{1} << 16;

void RunRangeTable(const RangeTableInputs& inputs, RowChecks checks, RangeTableOutcome& outcome);

// Empty when the two runs agree in every byte, the ending and every
// variable; otherwise the first difference.
std::string CompareOutcomes(const RangeTableOutcome& fast, const RangeTableOutcome& checked);

std::string DescribeInputs(const RangeTableInputs& inputs);
