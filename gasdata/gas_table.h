#pragma once
// The ten gases the program knows, loaded once at start from their text
// records.
#include "session/session_state.h"

// Sets AtmospherePsi, GasConstant and GasNumber (the count of gases) and
// fills the table's rows from their text records.
void LoadGasTable(SessionState& state);
