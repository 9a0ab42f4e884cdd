// emscripten_compat::ShortestFloatChars (float_to_chars.h) against the host
// library's std::to_chars for every float pattern, on all cores: the same
// bytes. Built and run by hand on a host whose library has it:
//
//   g++ -std=c++20 -O2 -pthread cmake/emscripten/float_to_chars_check.cpp -o /tmp/float_to_chars_check
//   /tmp/float_to_chars_check
//
// About half a minute on 15 cores; the exit status is 0 when nothing differs.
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

int main() {
  std::atomic<std::uint64_t> next{0}, differed{0};
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      constexpr std::uint64_t kChunk = 1 << 16;
      for (std::uint64_t first; (first = next.fetch_add(kChunk)) < (std::uint64_t{1} << 32);) {
        for (std::uint64_t bits = first; bits < first + kChunk; ++bits) {
          const float value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
          char expected[64], got[64];
          const auto e = std::to_chars(expected, expected + sizeof expected, value);
          const auto g = emscripten_compat::ShortestFloatChars(got, got + sizeof got, value);
          const bool nan = value != value;  // the library may write a NaN's sign otherwise
          if ((e.ptr - expected != g.ptr - got || std::memcmp(expected, got, static_cast<std::size_t>(e.ptr - expected)) != 0) &&
              !nan) {
            if (differed++ < 20) {
              std::printf("%08" PRIX64 ": library %.*s, here %.*s\n", bits, static_cast<int>(e.ptr - expected), expected,
                          static_cast<int>(g.ptr - got), got);
            }
          }
        }
      }
    });
  }
  for (std::thread& thread : pool) thread.join();
  std::printf("%" PRIu64 " floats differ\n", differed.load());
  return differed == 0 ? 0 : 1;
}
