// The benchmark program: Google Benchmark's runs, then the ratios of each
// measured path against its peer.
#include <benchmark/benchmark.h>

#include <vector>

#include "ratio_reporter.h"

namespace {

const std::vector<SpeedRatio> kRatios = {
    {"ScanLine (scanner + DecimalToReal)", "BM_ScanLineRealItem", "BM_FromCharsFloat", 1.5},
    {"DecimalToReal (digits pre-split)", "BM_DecimalToRealPreSplit", "BM_FromCharsFloat", 1.5},
    {"FreeNumberText", "BM_FreeNumberText", "BM_ToCharsShortestFloat", 2.0},
    {"FormatNumericField ######.#######", "BM_FormatNumericField", "BM_ToCharsShortestFloat", 2.0},
    {"SolveMolarVolume", "BM_SolveMolarVolume", "BM_PlainNewtonDouble", 3.0},
};

// Defaults that make a ratio steady; later arguments override them.
char kRepetitions[] = "--benchmark_repetitions=5";
char kAggregatesOnly[] = "--benchmark_report_aggregates_only=true";

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> arguments{argv[0], kRepetitions, kAggregatesOnly};
  for (int i = 1; i < argc; ++i) arguments.push_back(argv[i]);
  int count = static_cast<int>(arguments.size());
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
  RatioReporter reporter(kRatios);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
