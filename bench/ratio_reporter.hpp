#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// A ratio of two benchmarks' real times, and the most it should be (0: no goal).
struct Ratio {
  std::string numerator;
  std::string denominator;
  double goal;
};

// The console report, followed by a table of the given ratios taken from the medians of the
// repetitions (or from the single runs, without repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter(std::vector<Ratio> ratios, OutputOptions options)
      : ConsoleReporter(options), ratios_(std::move(ratios)) {}

  void ReportRuns(const std::vector<Run>& reports) override;
  void Finalize() override;

 private:
  std::vector<Ratio> ratios_;
  std::map<std::string, double> medians_;  // nanoseconds, by name with arguments
  std::map<std::string, double> singles_;
};

}  // namespace bench
