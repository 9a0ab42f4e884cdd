#pragma once
// How the program ends, carried to its entry (RunProgram): the normal end,
// an error, the break key, or a standard stream that failed. The rooms
// below raise faults of their own (an error number, the break key, a
// failed read or write); CaughtEnding tells which ending each one is.
#include <cstdint>

#include "console/number/code_location.h"

// The ending of the break key, which shows the message of the same number
// ("*Break*").
inline constexpr std::uint16_t kBreakEnding = 0x800D;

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
