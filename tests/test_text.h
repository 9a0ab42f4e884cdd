#pragma once
// Small helpers the test tables share.
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/number/real_arithmetic.h"

// The tables write a blank as "·", so that blanks can be counted.
inline std::string Blanks(const char* shown) {
  std::string text;
  for (const char* p = shown; *p != '\0'; ++p) {
    if (std::strncmp(p, "\xC2\xB7", 2) == 0) {
      text += ' ';
      ++p;
    } else {
      text += *p;
    }
  }
  return text;
}

// A Real's bit pattern, as failing cases show it.
inline std::string Bits(Real value) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08" PRIX32, std::bit_cast<std::uint32_t>(value));
  return hex;
}
