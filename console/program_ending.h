#pragma once
// The program's start and every way it ends. RunProgram is the one entry:
// it starts the console layer and runs the main program, and every ending
// (the normal end, an error, the break key, a standard stream that failed)
// comes back to it to be closed by Terminate. The rooms below raise faults
// of their own (an error number, the break key, a failed read or write);
// CaughtEnding tells which ending each one is.
#include <cstddef>
#include <cstdint>

#include "console/base/code_location.h"
#include "console/base/messages.h"
#include "console/console.h"

// The ending of the break key, which shows the message of the same number
// ("*Break*").
inline constexpr std::uint16_t kBreakEnding = kMessageBreak;

// A standard stream whose read or write failed: the program ends at once,
// writes nothing more to that stream, and says why on standard error.
enum class StreamFailure : std::uint8_t { None, Output, Screen, Input };

struct ProgramEnding {
  std::uint16_t errorNumber = 0;  // 0 normal end, 1..255 an error, kBreakEnding
  std::uint8_t exitStatus = 0;
  CodeLocation where{};
  StreamFailure failure = StreamFailure::None;
  const char* failureText = nullptr;  // "cannot write standard output"
  int failureErrno = 0;
};

// The normal end, from anywhere in the program.
[[noreturn]] void EndProgram();

// Called in a catch (...) handler: the ending the exception in flight
// stands for. Anything else is thrown on.
ProgramEnding CaughtEnding();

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
