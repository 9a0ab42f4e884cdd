#pragma once
// What a test of the software arithmetic compares: a result's bits and the
// flags it raised, and the bits as text.
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/number/software_extended.h"

struct Outcome {
  std::uint16_t signAndExponent = 0;
  std::uint64_t significand = 0;
  int flags = 0;
  bool operator==(const Outcome&) const = default;
};

inline Outcome OutcomeOf(SoftwareExtended value, int flags) {
  return {value.SignAndExponent(), value.Significand(), flags};
}

// "SSSS:MMMMMMMMMMMMMMMM", the sign-and-exponent word and the significand.
inline std::string Hex(SoftwareExtended value) {
  char text[40];
  std::snprintf(text, sizeof text, "%04X:%016llX", value.SignAndExponent(),
                static_cast<unsigned long long>(value.Significand()));
  return text;
}
