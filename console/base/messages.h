#pragma once
// The numbered message texts: "Redo from start", the error messages and
// the pieces of the error report and of the endings, each under its
// number; and the module name the report shows.
#include <cstdint>

// Message numbers of the ErrorMessages table.
inline constexpr std::uint16_t kMessageErrorBase = 0x1000;
inline constexpr std::uint16_t kMessageUnprintable = 0x10FF;
inline constexpr std::uint16_t kMessageRedoFromStart = 0x8000;
inline constexpr std::uint16_t kMessageHitAnyKey = 0x8007;
inline constexpr std::uint16_t kMessageIn = 0x8008;
inline constexpr std::uint16_t kMessageModule = 0x800B;
inline constexpr std::uint16_t kMessageAtAddress = 0x800C;
inline constexpr std::uint16_t kMessageBreak = 0x800D;

// The text stored under a message number, or nullptr when none is.
const char* MessageText(std::uint16_t number);

// The text an error report shows for error n: its own, or "Unprintable error".
const char* ErrorText(int errorNumber);

inline constexpr char kModuleName[] = "MERU    ";
