#pragma once
// The ten gases the program knows, loaded once at start from their text
// records.
#include "session/session_state.h"

// The atmosphere in psi, which a gauge pressure is measured from: the
// session's AtmospherePsi, and the command line's psia, Pa and atm.
inline constexpr Real kAtmospherePsi = 14.6959f;

// Sets AtmospherePsi, GasConstant and GasNumber (the count of gases) and
// fills the table's rows from their text records.
void LoadGasTable(SessionState& state);
