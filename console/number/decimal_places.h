#pragma once
// A Real rounded to a number of decimal places in one integer step, as the
// numeric fields' fixed form rounds it; shared by the general fixed form and
// the short fixed field.
#include <bit>
#include <cstdint>

constexpr std::uint64_t kTenToThe15 = 1000000000000000u;
constexpr int kMostDirectPlaces = 8;

// 10^0 .. 10^16.
struct TenPowers {
  std::uint64_t power[17];
  constexpr TenPowers() : power{} {
    power[0] = 1;
    for (int n = 1; n <= 16; ++n) power[n] = power[n - 1] * 10;
  }
};
constexpr TenPowers kTens;

// The number of decimal digits of n < 10^16, 0 for 0.
inline int DigitCount(std::uint64_t n) {
  const int estimate = ((64 - std::countl_zero(n | 1)) * 1233) >> 12;
  return estimate + (n >= kTens.power[estimate] ? 1 : 0);
}

// The value rounded to P = `places` decimals as the record path rounds it
// (16 significant digits half up, then the last place half up), in one
// step: Q = floor(|v| 10^P + 1/2), the count of last places.
//
// Why one rounding gives both: with 10^(e-1) <= |v| < 10^e and k = 16 - e
// - P >= 1, the 16 digits D = floor(|v| 10^(16-e) + 1/2) reach a whole N
// exactly when the unrounded digits reach N - 1/2, so the field's rounding
// of D by k digits is Q' = floor(|v| 10^P + 1/2 + 1/2 10^-k). The fraction
// f of |v| 10^P = m 10^P / 2^s (m < 2^24) is a multiple of 2^-s, so below
// 1/2 it is at most 1/2 - 2^-s, and 2^(s-1) = m / (2 |v|) < 2^23 10^(1-e)
// <= 10^k for P <= 8: then 1/2 10^-k < 2^-s, and Q' = Q.
//
// False for what the record path keeps: zero and subnormals, more than
// kMostDirectPlaces places, and |v| 10^P of 10^15 or more (k < 1).
inline bool RoundedPlaces(std::uint32_t bits, int places, std::uint64_t& rounded) {
  const std::uint32_t biased = (bits >> 23) & 0xFFu;
  if (biased == 0 || biased == 0xFFu || places > kMostDirectPlaces) return false;
  // |v| 10^P = scaled * 2^binaryExponent, scaled < 2^24 * 10^8 < 2^51.
  const std::uint64_t scaled = ((bits & 0x7FFFFFu) | 0x800000u) * kTens.power[places];
  const int binaryExponent = static_cast<int>(biased) - 150;
  if (binaryExponent >= 0) {
    // A whole number: nothing to round.
    if (binaryExponent > 27 || scaled > (kTenToThe15 >> binaryExponent)) return false;
    rounded = scaled << binaryExponent;
  } else {
    const int shift = -binaryExponent;
    // Past 2^63, |v| 10^P < 2^51 2^-64 rounds to 0.
    rounded = shift > 63 ? 0 : (scaled + (std::uint64_t{1} << (shift - 1))) >> shift;
  }
  return rounded < kTenToThe15;
}
