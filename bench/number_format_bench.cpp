// Real to text: the free number format and the report's numeric field
// against std::to_chars, shortest form, on the same values.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "console/number_format.h"

namespace {

// 64 values spread evenly in magnitude from 1e-6 to 1e8, both signs, with
// varied digits, and zero: what a report or a table row shows.
std::vector<Real> SpreadValues() {
  std::vector<Real> values;
  constexpr int kCount = 63;
  for (int i = 0; i < kCount; ++i) {
    const double magnitude = std::pow(10.0, -6.0 + 14.0 * i / (kCount - 1)) * (1 + 0.1234567 * (i % 7));
    values.push_back(static_cast<Real>(i % 2 == 0 ? magnitude : -magnitude));
  }
  values.push_back(0.0f);
  return values;
}

const std::vector<Real> kValues = SpreadValues();

void BM_FreeNumberText(benchmark::State& state) {
  char text[16];
  for (auto _ : state) {
    for (Real value : kValues) {
      benchmark::DoNotOptimize(value);
      benchmark::DoNotOptimize(FreeNumberText(value, text));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues.size()));
}
BENCHMARK(BM_FreeNumberText);

void BM_FormatNumericField(benchmark::State& state) {
  const NumericField field{6, 8, false};  // "######.#######"
  char text[64];
  for (auto _ : state) {
    for (Real value : kValues) {
      benchmark::DoNotOptimize(value);
      benchmark::DoNotOptimize(FormatNumericField(value, field, text, sizeof text));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues.size()));
}
BENCHMARK(BM_FormatNumericField);

void BM_ToCharsShortestFloat(benchmark::State& state) {
  char text[32];
  for (auto _ : state) {
    for (Real value : kValues) {
      benchmark::DoNotOptimize(value);
      benchmark::DoNotOptimize(std::to_chars(text, text + sizeof text, value));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues.size()));
}
BENCHMARK(BM_ToCharsShortestFloat);

// Where the formats spend their time: the exact 16-digit expansion.
void BM_DecimalDigits(benchmark::State& state) {
  for (auto _ : state) {
    for (Real value : kValues) {
      benchmark::DoNotOptimize(value);
      benchmark::DoNotOptimize(DecimalDigits(value));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kValues.size()));
}
BENCHMARK(BM_DecimalDigits);

}  // namespace
