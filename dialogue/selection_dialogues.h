#pragma once
// The gas, case and temperature dialogues, and the given values.
#include "session/session_state.h"

class Console;

// Prints the gas list, then asks until GasNumber is a whole number 1..10.
void SelectGas(SessionState& state, Console& console);
// Prints the case list and asks, both again until CaseNumber is 1..3.
void SelectCase(SessionState& state, Console& console);
void EnterTemperature(SessionState& state, Console& console);
// The two values the selected case is given.
void EnterGivenValues(SessionState& state, Console& console);
