#pragma once
// The ten gases the program knows, loaded once at start from their text
// records.
#include "session/session_state.h"

// The records, one a gas, in the order of the table.
extern const char* const kGasRecords[GasTable::kRows];

// Sets AtmospherePsi, GasConstant and GasNumber (10) and fills rows 1 to 10.
void LoadGasTable(SessionState& state);
