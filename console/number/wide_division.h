#pragma once
// x * 2^64 / d for x < d, quotient and remainder: on x86-64 the
// processor's own 128-by-64 division, one instruction, where the
// compiler's 128-bit division would call a library routine that tests for
// the general case; elsewhere that division. The same two words either
// way (tests/console/number/software_fast_paths_test.cpp compares them).
#include <cstdint>

#include "console/number/software_extended_internal.h"

namespace software_extended_internal {

struct WordQuotient {
  std::uint64_t quotient, remainder;
};

// The portable way, also the reference for the instruction.
inline WordQuotient DivideShiftedWordPortably(std::uint64_t x, std::uint64_t d) {
  const Wide dividend = static_cast<Wide>(x) << 64;
  const std::uint64_t quotient = static_cast<std::uint64_t>(dividend / d);
  return {quotient, 0 - quotient * d};  // the dividend's low word is 0
}

inline WordQuotient DivideShiftedWord(std::uint64_t x, std::uint64_t d) {
#if defined(__x86_64__)
  // x < d keeps the quotient within 64 bits: the instruction does not trap.
  std::uint64_t quotient, remainder;
  asm("divq %[d]" : "=a"(quotient), "=d"(remainder) : "a"(std::uint64_t{0}), "d"(x), [d] "rm"(d) : "cc");
  return {quotient, remainder};
#else
  return DivideShiftedWordPortably(x, d);
#endif
}

}  // namespace software_extended_internal
