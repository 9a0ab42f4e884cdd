#pragma once
// Start and end of the program. RunProgram is the one entry: it starts the
// console layer, runs the main program, and every ending (the normal end,
// a fatal error, the break key) comes back here to be closed by Terminate.
#include "console/console.h"
#include "console/number/errors.h"

// The value of NO87 as found in the environment, or nullptr.
int RunProgram(Console& console, const char* no87Value, void (*mainProgram)(Console&));

// The closing steps shared by every ending; returns the exit status.
int Terminate(Console& console, const ProgramEnding& ending);

// Writes the report line of a fatal error.
void WriteErrorReport(ConsoleWriter& writer, const ProgramEnding& ending);
