// Text to Real: the scanner's number path and DecimalToReal alone, against
// std::from_chars to float on the same texts.
#include <benchmark/benchmark.h>

#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "console/number/decimal_to_real.h"
#include "console/input/item_scanner.h"

namespace {

// Typical inputs: a data-record constant, the atmosphere, a whole number, the
// solver's tolerance and the largest single.
constexpr std::array<std::string_view, 5> kTexts = {".0216", "14.6959", "100", "1e-6", "3.4028235E38"};

struct SplitDecimal {
  std::uint64_t digits = 0;  // padded to 19 digits
  int exponent = 0;
  bool negative = false;
};

// The digits and power of ten as the scanner hands them over, for the
// simple texts above (sign, digits, one point, E and a signed exponent).
SplitDecimal Split(std::string_view text) {
  SplitDecimal split;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) split.negative = text[i++] == '-';
  int kept = 0, shift = 0;
  bool point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    const int digit = text[i] - '0';
    if (split.digits == 0 && digit == 0) {
      if (point) --shift;
      continue;
    }
    if (kept < kKeptDigits) {
      split.digits = split.digits * 10 + static_cast<unsigned>(digit);
      ++kept;
      if (point) --shift;
    } else if (!point) {
      ++shift;
    }
  }
  int written = 0;
  if (i < text.size()) {
    ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) minus = text[i++] == '-';
    for (; i < text.size(); ++i) written = written * 10 + (text[i] - '0');
    if (minus) written = -written;
  }
  for (; kept < kKeptDigits && split.digits != 0; ++kept) {
    split.digits *= 10;
    --shift;
  }
  split.exponent = shift + written;
  return split;
}

float FromChars(std::string_view text) {
  float value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// All three paths must give the same value, or the comparison means nothing.
bool SameValues(benchmark::State& state) {
  for (std::string_view text : kTexts) {
    const SplitDecimal split = Split(text);
    Real converted = 0;
    DecimalToReal(split.digits, split.exponent, split.negative, converted);
    const ItemKind kind = ItemKind::RealItem;
    StagedValues staged;
    const ScanResult scanned = ScanLine(text.data(), text.size(), &kind, 1, staged);
    const auto expected = std::bit_cast<std::uint32_t>(FromChars(text));
    if (scanned.outcome != ScanOutcome::Accepted || std::bit_cast<std::uint32_t>(staged.numbers[0]) != expected ||
        std::bit_cast<std::uint32_t>(converted) != expected) {
      state.SkipWithError("the paths disagree on a text");
      return false;
    }
  }
  return true;
}

void BM_ScanLineRealItem(benchmark::State& state) {
  if (!SameValues(state)) return;
  const ItemKind kind = ItemKind::RealItem;
  StagedValues staged;
  for (auto _ : state) {
    for (std::string_view text : kTexts) {
      benchmark::DoNotOptimize(ScanLine(text.data(), text.size(), &kind, 1, staged));
      benchmark::DoNotOptimize(staged.numbers[0]);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTexts.size()));
}
BENCHMARK(BM_ScanLineRealItem);

void BM_DecimalToRealPreSplit(benchmark::State& state) {
  if (!SameValues(state)) return;
  std::array<SplitDecimal, kTexts.size()> splits;
  for (std::size_t i = 0; i < kTexts.size(); ++i) splits[i] = Split(kTexts[i]);
  for (auto _ : state) {
    for (SplitDecimal& split : splits) {
      benchmark::DoNotOptimize(split);
      Real value;
      benchmark::DoNotOptimize(DecimalToReal(split.digits, split.exponent, split.negative, value));
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTexts.size()));
}
BENCHMARK(BM_DecimalToRealPreSplit);

void BM_FromCharsFloat(benchmark::State& state) {
  if (!SameValues(state)) return;
  for (auto _ : state) {
    for (std::string_view text : kTexts) {
      benchmark::DoNotOptimize(text);
      float value;
      benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kTexts.size()));
}
BENCHMARK(BM_FromCharsFloat);

}  // namespace
