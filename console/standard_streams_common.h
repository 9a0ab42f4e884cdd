#pragma once
// What the standard streams' two wirings (a terminal, a Windows console)
// share: the colour convention, the refusal of a screen too small, and the
// steps after the run.
#include "console/input/redirected_keys.h"
#include "console/program_ending.h"

// NO_COLOR set and not empty: no colours (the common convention).
bool ColoursWanted();

// The screen is too small for the page: says so on standard error.
// Returns the exit status.
int RefuseTooSmallScreen();

// After the run: unread redirected input given back, the terminal or the
// console restored (standard error may be that screen), then a stream's
// failure told on standard error. Returns the run's status.
int FinishRun(int status, const ProgramEnding& ended, RedirectedKeys& redirectedKeys, bool inputIsTerminal);
