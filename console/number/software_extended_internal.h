#pragma once
// What SoftwareExtended and its fast paths share: the format's constants,
// the sticky flags of this thread, and a value in its parts.
#include <bit>
#include <cstdint>
#include <type_traits>

inline constexpr int kSoftwareInvalid = 0x01;
inline constexpr int kSoftwareDivisionByZero = 0x04;
inline constexpr int kSoftwareOverflow = 0x08;
inline constexpr int kSoftwareUnderflow = 0x10;
inline constexpr int kSoftwareInexact = 0x20;
inline constexpr int kSoftwareAllFlags =
    kSoftwareInvalid | kSoftwareDivisionByZero | kSoftwareOverflow | kSoftwareUnderflow | kSoftwareInexact;

namespace software_extended_internal {

__extension__ typedef unsigned __int128 Wide;

inline constexpr int kBias = 16383;
inline constexpr std::uint64_t kIntegerBit = 0x8000000000000000u;
inline constexpr std::uint64_t kQuietBit = 0x4000000000000000u;

// The sticky flags of this thread, as the unit has its own per thread.
inline thread_local int tFlags = 0;

constexpr void Raise(int flags) {
  if (!std::is_constant_evaluated()) tFlags |= flags;
}

// Inexact as the fast paths raise it: the bits each rounded away, ORed
// together with no test, so that a nonzero word is inexact raised.
inline thread_local std::uint64_t tRoundedAway = 0;

constexpr void RaiseInexactFor(std::uint64_t roundedAway) {
  if (!std::is_constant_evaluated()) tRoundedAway |= roundedAway;
}

// An extended value in its three parts, each a field of its own, so that
// no operation masks one out of another: the significand with its integer
// bit, the biased exponent (15 bits) and the sign (1 when negative). The
// format's 16-bit sign-and-exponent word is sign << 15 | exponent.
//
// An encoding the unit refuses (an exponent other than 0 and the integer
// bit clear) has kRefusedMark added to its exponent, above the 15 bits,
// so that one test of the exponent's range tells a normal value, with no
// look at the integer bit: every operation gives the integer bit with any
// exponent but 0, so only an encoding taken as it stands can be refused.
struct Parts {
  std::uint64_t significand;
  std::uint32_t exponent;
  std::uint32_t sign;
};

inline constexpr std::uint32_t kRefusedMark = 0x10000;

constexpr Parts PartsOfBits(std::uint16_t signAndExponent, std::uint64_t significand) {
  const std::uint32_t exponent = signAndExponent & 0x7FFFu;
  const bool refused = exponent != 0 && (significand & kIntegerBit) == 0;
  return {significand, exponent | (refused ? kRefusedMark : 0), static_cast<std::uint32_t>(signAndExponent >> 15)};
}

}  // namespace software_extended_internal
