/*
 * Gathers each successful run's real time in nanoseconds while the console report prints, then
 * adds the ratio table at the end. ReportRuns fills two maps keyed by name with arguments, and
 * Finalize looks up both sides of each ratio there, the median before the single run. A ratio's
 * names must therefore match those keys exactly.
 */
#include "bench/ratio_reporter.hpp"

#include <fmt/format.h>

#include <optional>
#include <ostream>

namespace bench {
namespace {

// Function "BM_Refresh" with arguments "1024" gives "BM_Refresh/1024"; suffixes such as
// "/real_time" stay out of the key.
std::string NameWithArguments(const benchmark::BenchmarkReporter::Run& run) {
  const benchmark::BenchmarkName& name = run.run_name;
  return name.args.empty() ? name.function_name : name.function_name + "/" + name.args;
}

// Dividing by the unit's multiplier gives seconds first: 2.5 in microseconds is 2.5 * 1e9 / 1e6 =
// 2500 ns.
double Nanoseconds(const benchmark::BenchmarkReporter::Run& run) {
  return run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& reports) {
  for (const Run& run : reports) {
    if (run.error_occurred) {
      continue;
    }
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
      medians_[NameWithArguments(run)] = Nanoseconds(run);
    } else if (run.run_type == Run::RT_Iteration) {
      // Repetitions share a key, so the last one stays; it counts only where no median was
      // recorded.
      singles_[NameWithArguments(run)] = Nanoseconds(run);
    }
  }
  ConsoleReporter::ReportRuns(reports);
}

void RatioReporter::Finalize() {
  const auto time_of = [this](const std::string& name) -> std::optional<double> {
    if (const auto found = medians_.find(name); found != medians_.end()) {
      return found->second;
    }
    if (const auto found = singles_.find(name); found != singles_.end()) {
      return found->second;
    }
    return std::nullopt;
  };
  std::ostream& out = GetOutputStream();
  out << fmt::format("\n{:<42} {:<30} {:>12} {:>12} {:>10} {:>7}  {}\n", "median real time of",
                     "against", "ns", "against ns", "added ns", "ratio", "goal");
  for (const Ratio& ratio : ratios_) {
    const std::optional<double> numerator = time_of(ratio.numerator);
    const std::optional<double> denominator = time_of(ratio.denominator);
    // A side that was not run, or that failed, drops the whole row.
    if (!numerator || !denominator) {
      continue;
    }
    const double value = *numerator / *denominator;
    // The unrounded ratio is compared: 1.104 against a goal of 1.10 prints "1.10 MISSED", while an
    // equal value passes.
    const std::string goal =
        ratio.goal == 0 ? "-"
                        : fmt::format("{:.2f}{}", ratio.goal, value <= ratio.goal ? "" : " MISSED");
    out << fmt::format("{:<42} {:<30} {:>12.1f} {:>12.1f} {:>10.1f} {:>7.3f}  {}\n",
                       ratio.numerator, ratio.denominator, *numerator, *denominator,
                       *numerator - *denominator, value, goal);
  }
}

}  // namespace bench
