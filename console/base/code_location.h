#pragma once
// Where in the program an error was raised, shown as SSSS:OOOO in the
// fatal error report. Each raising place gets its own fixed number: the
// segment from the source file's name, the offset from its line, so the
// same source gives the same numbers in every build.
#include <cstdint>

struct CodeLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

constexpr std::uint16_t FileSegment(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '/') name = p + 1;
  std::uint32_t hash = 2166136261u;  // FNV-1a over the base name only
  for (const char* p = name; *p != '\0'; ++p) {
    hash ^= static_cast<unsigned char>(*p);
    hash *= 16777619u;
  }
  return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
}

// Raising routines take CallerLocation(__builtin_FILE(), __builtin_LINE()) as
// a default argument: the builtins then name the calling place.
constexpr CodeLocation CallerLocation(const char* file, unsigned line) {
  return CodeLocation{FileSegment(file), static_cast<std::uint16_t>(line)};
}
