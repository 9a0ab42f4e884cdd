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
  RatioReporter(std::vector<SpeedRatio> ratios, OutputOptions options)
      : ConsoleReporter(options), ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  std::vector<SpeedRatio> ratios_;
  struct Timing {
    double perIteration = 0;  // CPU ns
    double perItem = 0;       // CPU ns, 0 when the benchmark counts no items
  };
  // The median of the repetitions when there are several, else the one run.
  std::map<std::string, Timing> medians_;
  std::map<std::string, Timing> singles_;
  bool Find(const std::string& name, Timing& timing) const;
};
