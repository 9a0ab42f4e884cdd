#include "exact_digits.h"

#include "big_unsigned.h"

namespace {

constexpr std::uint64_t kTenToThe15 = 1000000000000000u;
constexpr std::uint64_t kTenToThe16 = 10000000000000000u;

// Writes the decimal digits of x, most significant first; returns how many.
int AllDigits(BigUnsigned x, char* out) {
  std::uint32_t groups[16];  // 9 digits each; x < 2^370 < 10^112
  int count = 0;
  while (!x.IsZero()) groups[count++] = x.DivideByBillion();
  int length = 0;
  char top[10];
  int topLength = 0;
  for (std::uint32_t g = groups[count - 1]; g != 0; g /= 10) top[topLength++] = static_cast<char>('0' + g % 10);
  while (topLength > 0) out[length++] = top[--topLength];
  for (int i = count - 2; i >= 0; --i) {
    std::uint32_t g = groups[i];
    for (int j = 8; j >= 0; --j) {
      out[length + j] = static_cast<char>('0' + g % 10);
      g /= 10;
    }
    length += 9;
  }
  return length;
}

}  // namespace

ExactDigits ExactDecimalDigits(std::uint32_t bits) {
  ExactDigits result;
  const std::uint32_t biased = (bits >> 23) & 0xFFu;
  const std::uint32_t fraction = bits & 0x7FFFFFu;
  if (biased == 0 && fraction == 0) return result;  // either zero: "0", not negative
  result.negative = (bits >> 31) != 0;

  // |v| = m * 2^k exactly.
  const std::uint32_t m = biased == 0 ? fraction : (fraction | 0x800000u);
  const int k = (biased == 0 ? 1 : static_cast<int>(biased)) - 150;

  // |v| = x * 10^-j with x a whole number: x = m * 2^k, or m * 5^-k for k < 0.
  BigUnsigned x(m);
  int j = 0;
  if (k > 0) {
    x.ShiftLeft(k);
  } else {
    j = -k;
    int left = j;
    for (; left >= 13; left -= 13) x.MultiplySmall(1220703125u);  // 5^13
    std::uint32_t rest = 1;
    for (; left > 0; --left) rest *= 5;
    x.MultiplySmall(rest);
  }

  char all[128];
  const int length = AllDigits(x, all);
  // 10^(e-1) <= |v| < 10^e.
  int e = length - j;

  // q = floor(|v| * 10^(16-e) + 1/2): the first 16 digits, plus one when
  // the rest is at least half a unit, which the 17th digit alone tells.
  std::uint64_t q = 0;
  for (int i = 0; i < 16; ++i) q = q * 10 + static_cast<std::uint64_t>(i < length ? all[i] - '0' : 0);
  if (length > 16 && all[16] >= '5') ++q;
  if (q == kTenToThe16) {
    q = kTenToThe15;
    ++e;
  }

  char sixteen[16];
  for (int i = 15; i >= 0; --i) {
    sixteen[i] = static_cast<char>('0' + q % 10);
    q /= 10;
  }
  int count = 16;
  while (count > 1 && sixteen[count - 1] == '0') --count;
  for (int i = 0; i < 17; ++i) result.digits[i] = i < count ? sixteen[i] : '\0';
  result.count = count;
  result.exponent = e;
  return result;
}
