#pragma once
// Independent models of DecimalToReal for digits M (10^18 <= M < 10^19, or
// 0) and a power of ten E, both in integer arithmetic only:
//
// - SequenceModel: the conversion as the program does it. M is exact in the
//   64-bit significand; one product per non-zero octal digit of |E| by the
//   stored power, each rounded to 64 bits, nearest even; the overflow test;
//   rounding to double, then to single, nearest even, subnormals included.
//   The stored powers are formed here from exact powers of ten.
// - ExactModel: M * 10^E exactly, rounded to double, then to single; what
//   the conversion would give with exact powers and exact products.
#include <cstdint>

struct ModelResult {
  bool overflow = false;
  std::uint32_t bits = 0;  // the Real when not overflow
};

ModelResult SequenceModel(std::uint64_t digits, int exponent, bool negative);
ModelResult ExactModel(std::uint64_t digits, int exponent, bool negative);

// The stored power 10^power (power = +-1..7, +-8..56 step 8, +-64..320
// step 64) as the extended value nearest to it: significand (top bit set)
// and the power of two of its last bit.
struct ExtendedValue {
  std::uint64_t significand = 0;
  int exponent = 0;  // value = significand * 2^exponent
};
ExtendedValue NearestExtendedPowerOfTen(int power);
