#pragma once
// The console report of Google Benchmark, followed by the figures that
// matter: each measured path's time over its peer's from the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

struct SpeedRatio {
  const char* label;
  const char* measured;  // benchmark names, as registered
  const char* peer;
  double goal;  // the ratio we aim to stay at or below
};

class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<SpeedRatio> ratios) : ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  std::vector<SpeedRatio> ratios_;
  // CPU time per iteration, in ns: the median of the repetitions when there
  // are several, else the one run.
  std::map<std::string, double> medians_;
  std::map<std::string, double> singles_;
};
