#pragma once
// Start and end of the program. RunProgram is the one entry: it starts the
// console layer, runs the main program, and every ending (the normal end,
// a fatal error, the break key, a failed standard stream) comes back here
// to be closed by Terminate.
#include <cstddef>

#include "console/console.h"
#include "console/program_ending.h"

// The value of NO87 as found in the environment, or nullptr. The ending as
// closed goes to *ended when given. Returns the exit status.
int RunProgram(Console& console, const char* no87Value, void (*mainProgram)(Console&),
               ProgramEnding* ended = nullptr);

// The closing steps shared by every ending. Returns the ending as closed:
// the one given, or the first stream failure met on the way. After a
// stream failure only the quiet steps remain: the page's own restore, the
// flush of what is left and the presenter's close, none of them touching
// the stream that failed.
ProgramEnding Terminate(Console& console, const ProgramEnding& ending);

// Writes the report line of a fatal error.
void WriteErrorReport(ConsoleWriter& writer, const ProgramEnding& ending);
// The same line as text, without line ends: "Division by zero in module
// MERU     at address 3C71:0034". Returns its length.
inline constexpr std::size_t kErrorReportLineSize = 96;
std::size_t ErrorReportLine(const ProgramEnding& ending, char* line, std::size_t capacity);

// The line a stream failure leaves on standard error,
// "tarvolin: cannot write standard output: No space left on device" and a
// line feed; returns its length (0 for an ending that is no stream failure).
inline constexpr std::size_t kFailureLineSize = 160;
std::size_t FailureLine(const ProgramEnding& ending, char* line, std::size_t capacity);
