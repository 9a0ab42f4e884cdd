#pragma once
// Extended as the software type of the x87's 80-bit format, for processors
// without the unit (and on x86 when chosen): the same bits, the same
// rounding, the same sticky fault flags, kept by the type. Included by
// real_arithmetic.h alone.
#include <cfenv>
#include <cstdint>

#include "console/number/extended_bits.h"
#include "console/number/software_extended.h"

using Extended = SoftwareExtended;

constexpr Extended ExtendedFromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
  return SoftwareExtended::FromBits(signAndExponent, significand);
}

inline ExtendedBits BitsOfExtended(Extended value) { return {value.SignAndExponent(), value.Significand()}; }

// Abs and Floor are the type's own.

inline Extended ExtendedFromCount(std::uint64_t count) { return Extended(count); }
inline std::uint64_t CountFromExtended(Extended whole) { return whole.ToCount(); }

inline constexpr int kFaultInvalid = kSoftwareInvalid;
inline constexpr int kFaultDivisionByZero = kSoftwareDivisionByZero;
inline constexpr int kFaultOverflow = kSoftwareOverflow;

inline int RaisedFaults(int faults) { return SoftwareFlagsRaised(faults); }
inline void ClearFaults(int faults) { ClearSoftwareFlags(faults); }
// Every flag down, and the processor's own rounding of floats and doubles
// to nearest, as the program starts.
inline void ResetUnit() {
  ClearSoftwareFlags(kSoftwareAllFlags);
  std::fesetround(FE_TONEAREST);
}
