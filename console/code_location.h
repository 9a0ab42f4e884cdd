#pragma once
// Where in the program an error was raised, shown as SSSS:OOOO in the
// fatal error report. Each raising place gets its own fixed number: the
// segment from the source file's name, the offset from its line, so the
// same source gives the same numbers in every build.
#include <cstdint>
#include <source_location>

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

constexpr CodeLocation LocationOf(const std::source_location& where) {
  return CodeLocation{FileSegment(where.file_name()), static_cast<std::uint16_t>(where.line())};
}
