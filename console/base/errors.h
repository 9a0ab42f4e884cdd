#pragma once
// The error numbers, and the one way an error leaves the place it happened:
// RaiseError throws a RaisedError, which unwinds to the program's entry.
// Every error is fatal; the console root turns it into the program's
// ending and writes its report.
#include <cstdint>

#include "console/base/code_location.h"

inline constexpr int kErrorSyntax = 2;
inline constexpr int kErrorOutOfData = 4;
inline constexpr int kErrorIllegalFunctionCall = 5;
inline constexpr int kErrorOverflow = 6;
inline constexpr int kErrorDivisionByZero = 11;
inline constexpr int kErrorTypeMismatch = 13;
inline constexpr int kErrorInputPastEnd = 62;

// An error, 1 to 255, and the place that raised it.
struct RaisedError {
  std::uint16_t errorNumber = 0;
  CodeLocation where{};
};

[[noreturn]] void RaiseError(int errorNumber, CodeLocation where = CallerLocation(__builtin_FILE(), __builtin_LINE()));
