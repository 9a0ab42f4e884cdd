#pragma once
// The parts SoftwareExtended and its fast paths share: the format's
// constants, the sticky flags of this thread, and an encoding as bits.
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

// An extended value's bits.
struct Encoding {
  std::uint16_t signAndExponent;
  std::uint64_t significand;
};

}  // namespace software_extended_internal
