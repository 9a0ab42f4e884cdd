#pragma once
// What the command line asks for but the dialogue: a state, a range table
// or the gas table computed and written to standard output, as text or
// CSV, or the usage or the version. The terminal is never touched,
// whatever the standard streams are.
#include <string>

#include "console/output/output_stream.h"
#include "dialogue/command_line.h"

// Returns the exit status: 0, or 255 after a fault, a solve that did not
// converge or a failed write, each told in one line on standard error
// (written through `error`); the rows finished before stay written.
int RunCommandLine(const CommandLine& line, OutputStream& output, OutputStream& error);

// A refusal's one line on standard error, "tarvolin: " and why; returns
// the status of a refused run.
int RefuseCommandLine(OutputStream& error, const std::string& why);

// The text of a Real in the fewest digits that read back to its bits.
std::size_t ShortestText(Real value, char* out, std::size_t capacity);
