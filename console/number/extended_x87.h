#pragma once
// Extended as the x87 unit's own 80-bit format: long double, the unit's
// control word at 64-bit precision and round to nearest, its sticky fault
// flags read through <cfenv>. Included by real_arithmetic.h alone.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "console/number/extended_bits.h"

static_assert(LDBL_MANT_DIG == 64, "the x87 arithmetic needs the 64-bit-significand extended format");

using Extended = long double;

// The value of the format's bits: the sign and the biased exponent, and the
// significand with its integer bit (a normal or zero value; the program's
// constants are all such). Scaled by exact halvings and doublings.
constexpr Extended ExtendedFromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
  Extended value = static_cast<Extended>(significand);
  int scale = (signAndExponent & 0x7FFF) - 16383 - 63;
  for (; scale > 0; --scale) value *= 2;
  for (; scale < 0; ++scale) value /= 2;
  return (signAndExponent & 0x8000) != 0 ? -value : value;
}

inline ExtendedBits BitsOfExtended(Extended value) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, &value, 8);
  std::memcpy(&bits.signAndExponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
  return bits;
}

inline Extended Abs(Extended value) { return std::fabs(value); }
inline Extended Floor(Extended value) { return std::floor(value); }

// A count, exact in the 64-bit significand.
inline Extended ExtendedFromCount(std::uint64_t count) { return static_cast<Extended>(count); }
// A whole number from 0 to below 2^64 as a count.
inline std::uint64_t CountFromExtended(Extended whole) { return static_cast<std::uint64_t>(whole); }

inline constexpr int kFaultInvalid = FE_INVALID;
inline constexpr int kFaultDivisionByZero = FE_DIVBYZERO;
inline constexpr int kFaultOverflow = FE_OVERFLOW;

inline int RaisedFaults(int faults) { return std::fetestexcept(faults); }
inline void ClearFaults(int faults) { std::feclearexcept(faults); }
// The control word the arithmetic assumes: 64-bit precision (PC 11),
// rounding to nearest (RC 00), every exception masked. Linux starts a
// process so; Windows starts one at 53-bit precision, which would round
// every intermediate result to a double's significand.
inline constexpr std::uint16_t kControlWord = 0x037F;

// Every flag down, underflow and inexact too, the control word as above,
// and rounding to nearest for the SSE unit too: the unit as the program
// starts it.
inline void ResetUnit() {
  std::feclearexcept(FE_ALL_EXCEPT);
  const std::uint16_t word = kControlWord;
  asm volatile("fldcw %0" : : "m"(word));
  std::fesetround(FE_TONEAREST);
}
