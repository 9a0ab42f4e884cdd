#pragma once
// A small unsigned big integer in base 2^32 for the reference models: just
// enough operations to form m * 2^k, m * 5^j, M * 10^E and their quotients
// exactly. Fixed capacity, no allocation.
#include <cassert>
#include <cstdint>

__extension__ typedef unsigned __int128 Unsigned128;

class BigUnsigned {
 public:
  // 1536 bits: 10^346 shifted left by 128 bits still fits.
  static constexpr int kLimbs = 48;

  BigUnsigned() = default;
  explicit BigUnsigned(std::uint64_t value) {
    limb_[0] = static_cast<std::uint32_t>(value);
    limb_[1] = static_cast<std::uint32_t>(value >> 32);
    used_ = 2;
    Trim();
  }

  static BigUnsigned PowerOfTen(int n) {
    BigUnsigned power(1);
    for (; n >= 9; n -= 9) power.MultiplySmall(1000000000u);
    for (; n > 0; --n) power.MultiplySmall(10u);
    return power;
  }

  bool IsZero() const { return used_ == 0; }

  int BitLength() const {
    if (used_ == 0) return 0;
    return 32 * (used_ - 1) + (32 - __builtin_clz(limb_[used_ - 1]));
  }

  void MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (int i = 0; i < used_; ++i) {
      const std::uint64_t product = std::uint64_t{limb_[i]} * factor + carry;
      limb_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) Push(static_cast<std::uint32_t>(carry));
  }

  // Divides in place by 10^9 and returns the remainder; the constant
  // divisor lets the compiler use a multiplication.
  std::uint32_t DivideByBillion() {
    std::uint64_t remainder = 0;
    for (int i = used_ - 1; i >= 0; --i) {
      const std::uint64_t current = (remainder << 32) | limb_[i];
      limb_[i] = static_cast<std::uint32_t>(current / 1000000000u);
      remainder = current % 1000000000u;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
  }

  void ShiftLeft(int bits) {
    if (used_ == 0 || bits == 0) return;
    const int limbs = bits / 32, rest = bits % 32;
    assert(used_ + limbs + 1 <= kLimbs);
    for (int i = used_ - 1 + limbs + 1; i >= 0; --i) {
      const int source = i - limbs;
      std::uint64_t value = 0;
      if (source >= 0 && source < used_) value = std::uint64_t{limb_[source]} << rest;
      if (rest != 0 && source - 1 >= 0 && source - 1 < used_) value |= limb_[source - 1] >> (32 - rest);
      limb_[i] = static_cast<std::uint32_t>(value);
    }
    used_ += limbs + 1;
    Trim();
  }

  // Bits [from, from + 128) as a number; bits above the top are zeros.
  Unsigned128 Bits128(int from) const {
    Unsigned128 value = 0;
    for (int bit = 127; bit >= 0; --bit) value = (value << 1) | (Bit(from + bit) ? 1u : 0u);
    return value;
  }

  // Whether any bit below `below` is set.
  bool AnyBitBelow(int below) const {
    for (int i = 0; i < used_ && 32 * i < below; ++i) {
      const int bits = below - 32 * i;
      const std::uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u);
      if ((limb_[i] & mask) != 0) return true;
    }
    return false;
  }

  bool Bit(int index) const {
    if (index < 0 || index >= 32 * used_) return false;
    return ((limb_[index / 32] >> (index % 32)) & 1u) != 0;
  }

  friend int Compare(const BigUnsigned& x, const BigUnsigned& y) {
    if (x.used_ != y.used_) return x.used_ < y.used_ ? -1 : 1;
    for (int i = x.used_ - 1; i >= 0; --i)
      if (x.limb_[i] != y.limb_[i]) return x.limb_[i] < y.limb_[i] ? -1 : 1;
    return 0;
  }

  // *this -= other; requires *this >= other.
  void Subtract(const BigUnsigned& other) {
    std::int64_t borrow = 0;
    for (int i = 0; i < used_; ++i) {
      std::int64_t difference = std::int64_t{limb_[i]} - (i < other.used_ ? other.limb_[i] : 0) - borrow;
      borrow = difference < 0 ? 1 : 0;
      if (difference < 0) difference += std::int64_t{1} << 32;
      limb_[i] = static_cast<std::uint32_t>(difference);
    }
    assert(borrow == 0);
    Trim();
  }

  // floor(numerator / denominator), which must stay below 2^128; inexact
  // tells whether a remainder was left. Plain shift and subtract: it runs
  // for a few hundred cases only.
  friend Unsigned128 Divide(BigUnsigned numerator, const BigUnsigned& denominator, bool& inexact) {
    Unsigned128 quotient = 0;
    const int top = numerator.BitLength() - denominator.BitLength();
    assert(top < 128);
    for (int bit = top; bit >= 0; --bit) {
      BigUnsigned shifted = denominator;
      shifted.ShiftLeft(bit);
      if (Compare(numerator, shifted) >= 0) {
        numerator.Subtract(shifted);
        quotient |= Unsigned128{1} << bit;
      }
    }
    inexact = !numerator.IsZero();
    return quotient;
  }

 private:
  void Push(std::uint32_t value) {
    assert(used_ < kLimbs);
    limb_[used_++] = value;
  }
  void Trim() {
    while (used_ > 0 && limb_[used_ - 1] == 0) --used_;
  }

  std::uint32_t limb_[kLimbs] = {};
  int used_ = 0;
};
