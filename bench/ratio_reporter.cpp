#include "ratio_reporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    const std::string name = run.run_name.function_name;
    const double nanoseconds = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                               benchmark::GetTimeUnitMultiplier(run.time_unit);
    if (run.run_type == Run::RT_Aggregate) {
      if (run.aggregate_name == "median") medians_[name] = nanoseconds;
    } else {
      singles_[name] = nanoseconds;
    }
  }
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  auto timeOf = [this](const std::string& name, double& nanoseconds) {
    if (auto found = medians_.find(name); found != medians_.end()) {
      nanoseconds = found->second;
      return true;
    }
    if (auto found = singles_.find(name); found != singles_.end()) {
      nanoseconds = found->second;
      return true;
    }
    return false;
  };
  std::FILE* out = stdout;
  std::fprintf(out, "\nRatios (CPU time over the peer's, same run):\n");
  for (const SpeedRatio& ratio : ratios_) {
    double measured = 0, peer = 0;
    if (!timeOf(ratio.measured, measured) || !timeOf(ratio.peer, peer) || peer <= 0) continue;  // filtered out
    const double value = measured / peer;
    std::fprintf(out, "  %-44s %9.1f ns / %8.1f ns = %5.2fx  (goal <= %.1fx: %s)\n", ratio.label, measured, peer,
                 value, ratio.goal, value <= ratio.goal ? "met" : "missed");
  }
  std::fflush(out);
}
