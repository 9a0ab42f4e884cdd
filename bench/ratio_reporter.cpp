#include "ratio_reporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  ConsoleReporter::ReportRuns(runs);
  for (const Run& run : runs) {
    if (run.error_occurred) continue;
    Timing timing;
    timing.perIteration = run.GetAdjustedCPUTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                          benchmark::GetTimeUnitMultiplier(run.time_unit);
    if (auto rate = run.counters.find("items_per_second"); rate != run.counters.end() && rate->second.value > 0)
      timing.perItem = 1e9 / rate->second.value;
    const std::string name = run.run_name.function_name;
    if (run.run_type == Run::RT_Aggregate) {
      if (run.aggregate_name == "median") medians_[name] = timing;
    } else {
      singles_[name] = timing;
    }
  }
}

bool RatioReporter::Find(const std::string& name, Timing& timing) const {
  for (const auto* table : {&medians_, &singles_}) {
    if (auto found = table->find(name); found != table->end()) {
      timing = found->second;
      return true;
    }
  }
  return false;
}

void RatioReporter::Finalize() {
  ConsoleReporter::Finalize();
  std::FILE* out = stdout;
  std::fprintf(out, "\nRatios, CPU time over the peer's on the same inputs in this run (ns per item):\n");
  for (const SpeedRatio& ratio : ratios_) {
    Timing measured, peer;
    if (!Find(ratio.measured, measured) || !Find(ratio.peer, peer) || peer.perIteration <= 0) continue;  // filtered out
    const double value = measured.perIteration / peer.perIteration;
    std::fprintf(out, "  %-36s %8.1f / %6.1f = %5.2fx  goal <= %.1fx: %s\n", ratio.label, measured.perItem,
                 peer.perItem, value, ratio.goal, value <= ratio.goal ? "met" : "missed");
  }
  std::fflush(out);
}
