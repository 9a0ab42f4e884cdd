#pragma once
// The program's only error handling: every error is fatal. RaiseError and
// the other endings unwind to the program's entry (RunProgram), which
// writes what the ending writes and restores the console.
#include <cstdint>
#include "console/number/code_location.h"

inline constexpr int kErrorSyntax = 2;
inline constexpr int kErrorOutOfData = 4;
inline constexpr int kErrorIllegalFunctionCall = 5;
inline constexpr int kErrorOverflow = 6;
inline constexpr int kErrorDivisionByZero = 11;
inline constexpr int kErrorTypeMismatch = 13;
inline constexpr int kErrorInputPastEnd = 62;

// The ending of the break key, which shows the message of the same number
// ("*Break*", in the console's message table).
inline constexpr std::uint16_t kBreakEnding = 0x800D;

// A standard stream whose read or write failed: the program ends at once,
// writes nothing more to that stream, and says why on standard error.
enum class StreamFailure : std::uint8_t { None, Output, Screen, Input };

// How the program is ending; carried from the raising place to the entry.
struct ProgramEnding {
  std::uint16_t errorNumber = 0;  // 0 normal end, 1..255 an error, kBreakEnding
  std::uint8_t exitStatus = 0;
  CodeLocation where{};
  StreamFailure failure = StreamFailure::None;
  const char* failureText = nullptr;  // "cannot write standard output"
  int failureErrno = 0;
};

[[noreturn]] void RaiseError(int errorNumber, CodeLocation where = CallerLocation(__builtin_FILE(), __builtin_LINE()));
[[noreturn]] void EndProgram();
[[noreturn]] void BreakProgram();
[[noreturn]] void StreamFailed(StreamFailure failure, const char* text, int errnoValue);
