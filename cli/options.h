#pragma once
// The program's arguments: none for the dialogue, or options that name one
// state, a range table or the gas table, computed without any dialogue.
#include <string>

#include "console/number/real_arithmetic.h"

enum class Request { Dialogue, Help, Version, Gases, State, Table };

struct CommandLine {
  Request request = Request::Dialogue;
  bool csv = false;
  int gasNumber = 0;    // 1 to 10
  int caseNumber = 0;   // 1 to 3, from the two values given
  Real temperature = 0;
  Real volume = 0;
  Real pressureGauge = 0;
  Real mass = 0;
  Real rangeStart = 0;
  Real rangeStop = 0;
  Real increment = 0;
};

// Reads the options with getopt_long. False when they are refused; then
// refusal holds the one line that says why, without the program's name
// and line end.
[[nodiscard]] bool ParseCommandLine(int argc, char** argv, CommandLine& line, std::string& refusal);

// The gas a --gas text names: its number (1 to 10) or its name as the gas
// list shows it, in any case, with a blank or a hyphen between words. 0
// when it names none.
int GasNamed(const char* text);

// A value as an answer at the prompt would give it: the same scanner, so
// the same text gives the same Reals. False when the text is not `count`
// numeric items (an empty or all-blank text is none).
[[nodiscard]] bool ScanValues(const char* text, Real* values, int count);
