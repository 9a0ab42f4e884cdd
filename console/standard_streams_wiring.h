#pragma once
// The program on the process's own standard streams: finds the screen and
// the keyboard, builds the console of the run over them, runs the main
// program through RunProgram, and puts the terminal back.
#include "console/console.h"

// Returns the exit status.
int RunOnStandardStreams(void (*mainProgram)(Console&));
