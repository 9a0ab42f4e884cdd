// Real to text: the free number format and the report's numeric field
// against std::to_chars, shortest form, on the same values.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "console/number/decimal_digits.h"
#include "console/number/number_format.h"

namespace {

// 2^20 values spread evenly in magnitude from 1e-6 to 1e8 (what a report or
// a table row shows), with pseudo-random digits and signs. Each iteration
// formats the next block of 4096 of them. A short list repeated over and
// over is learnt by the branch predictor, more or less well depending on
// where the code happens to lie, which moved the figures by a factor of
// three to ten from one build or run to the next; a stream this long
// never repeats within what the predictor can hold.
constexpr std::size_t kBlock = 4096;
constexpr std::size_t kBlocks = 256;

std::vector<Real> SpreadValues() {
  std::vector<Real> values;
  std::uint64_t seed = 0x9E3779B97F4A7C15u;
  auto next = [&seed] {
    seed = seed * 6364136223846793005u + 1442695040888963407u;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;  // [0, 1)
  };
  for (std::size_t i = 0; i < kBlock * kBlocks; ++i) {
    const double magnitude = std::pow(10.0, -6.0 + 14.0 * next());
    values.push_back(static_cast<Real>(next() < 0.5 ? magnitude : -magnitude));
  }
  values[kBlock / 2] = 0.0f;
  return values;
}

const std::vector<Real> kValues = SpreadValues();

// Runs format(value) over the next block for each iteration.
template <typename Format>
void FormatBlocks(benchmark::State& state, Format format) {
  std::size_t block = 0;
  for (auto _ : state) {
    const Real* values = kValues.data() + block * kBlock;
    for (std::size_t i = 0; i < kBlock; ++i) {
      benchmark::DoNotOptimize(format(values[i]));
      benchmark::ClobberMemory();
    }
    block = (block + 1) % kBlocks;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kBlock));
}

void BM_FreeNumberText(benchmark::State& state) {
  char text[16];
  FormatBlocks(state, [&text](Real value) { return FreeNumberText(value, text); });
}
BENCHMARK(BM_FreeNumberText);

void BM_FormatNumericField(benchmark::State& state) {
  const NumericField field{6, 8, false};  // "######.#######"
  char text[64];
  FormatBlocks(state, [&](Real value) { return FormatNumericField(value, field, text, sizeof text); });
}
BENCHMARK(BM_FormatNumericField);

void BM_ToCharsShortestFloat(benchmark::State& state) {
  char text[32];
  FormatBlocks(state, [&text](Real value) { return std::to_chars(text, text + sizeof text, value).ptr; });
}
BENCHMARK(BM_ToCharsShortestFloat);

// Where the formats spend their time.
void BM_DecimalDigits(benchmark::State& state) {
  FormatBlocks(state, [](Real value) { return DecimalDigits(value); });
}
BENCHMARK(BM_DecimalDigits);

}  // namespace
