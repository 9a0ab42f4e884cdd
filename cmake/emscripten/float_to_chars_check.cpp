// emscripten_compat::ShortestFloatChars (float_to_chars.h) against the host
// library's std::to_chars, on all cores: the same bytes. Every K-th float
// pattern (default 1: all of them, some hours on 15 cores; --stride=257
// takes a minute or two), and always every power of two with the three
// patterns on each side of it, where a float's interval is narrower below
// than above. Built and run by hand on a host whose library has it:
//
//   g++ -std=c++20 -O2 -pthread cmake/emscripten/float_to_chars_check.cpp -o /tmp/float_to_chars_check
//   /tmp/float_to_chars_check [--stride=K]
//
// The exit status is 0 when nothing differs.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "float_to_chars.h"

namespace {

std::atomic<std::uint64_t> differed{0}, checked{0};

void Check(std::uint32_t bits) {
  const float value = std::bit_cast<float>(bits);
  char expected[64], got[64];
  const auto e = std::to_chars(expected, expected + sizeof expected, value);
  const auto g = emscripten_compat::ShortestFloatChars(got, got + sizeof got, value);
  ++checked;
  if (value != value) return;  // the library may write a NaN's sign otherwise
  if (e.ptr - expected == g.ptr - got && std::memcmp(expected, got, static_cast<std::size_t>(e.ptr - expected)) == 0) {
    return;
  }
  if (differed++ < 20) {
    std::printf("%08" PRIX32 ": library %.*s, here %.*s\n", bits, static_cast<int>(e.ptr - expected), expected,
                static_cast<int>(g.ptr - got), got);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t stride = 1;
  if (argc > 1 && std::strncmp(argv[1], "--stride=", 9) == 0) stride = std::max(1ull, std::strtoull(argv[1] + 9, nullptr, 0));
  // Each power of two (both signs) and its neighbours.
  for (std::uint32_t sign = 0; sign < 2; ++sign) {
    for (std::uint32_t exponent = 1; exponent < 255; ++exponent) {
      const std::uint32_t power = sign << 31 | exponent << 23;
      for (std::uint32_t bits = power - 3; bits != power + 4; ++bits) Check(bits);
    }
  }
  const std::uint64_t count = ((std::uint64_t{1} << 32) + stride - 1) / stride;
  std::atomic<std::uint64_t> next{0};
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      constexpr std::uint64_t kChunk = 1 << 12;
      for (std::uint64_t first; (first = next.fetch_add(kChunk)) < count;) {
        const std::uint64_t last = std::min(count, first + kChunk);
        for (std::uint64_t i = first; i < last; ++i) Check(static_cast<std::uint32_t>(i * stride));
      }
    });
  }
  for (std::thread& thread : pool) thread.join();
  std::printf("%" PRIu64 " floats checked, %" PRIu64 " differ\n", checked.load(), differed.load());
  return differed == 0 ? 0 : 1;
}
