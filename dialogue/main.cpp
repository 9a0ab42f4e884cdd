// tarvolin: the console calculator for the state of a real gas.
#include "console/standard_streams.h"
#include "dialogue/main_program.h"

int main() { return RunOnStandardStreams(MainProgram); }
