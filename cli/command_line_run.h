#pragma once
// What the command line asks for but the dialogue: a state, a range
// table, a file of states or the gas table, computed and written to
// standard output as text or CSV, or the usage or the version. The
// terminal is never touched, whatever the standard streams are.
#include <string>

#include "cli/options.h"
#include "console/output/output_stream.h"

// Returns the exit status (cli/exit_status.h). Every failure is one line
// on `error`, "tarvolin: " and why. One state is all or nothing on
// `output`; a table or a batch keeps what it finished before.
int RunCommandLine(const CommandLine& line, OutputStream& output, OutputStream& error);

// A refused command line's line on `error`; returns its status.
int RefuseCommandLine(OutputStream& error, const std::string& why);
