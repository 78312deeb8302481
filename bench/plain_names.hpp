#pragma once

#include <benchmark/benchmark.h>

#include <vector>

namespace bench {

// The framework appends to each name how the benchmark was timed and run ("/real_time",
// "/iterations:300", "/manual_time"). Tools outside the project pair the benchmarks by their
// plain names ("BM_IsAdminMember/1024"), in the console and in --benchmark_out's file alike,
// so every reporter gets the runs with only the function's name and arguments.
template <class Reporter>
class PlainNames : public Reporter {
 public:
  using Reporter::Reporter;

  void ReportRuns(const std::vector<benchmark::BenchmarkReporter::Run>& runs) override {
    std::vector<benchmark::BenchmarkReporter::Run> plain = runs;
    for (benchmark::BenchmarkReporter::Run& run : plain) {
      run.run_name.min_time.clear();
      run.run_name.min_warmup_time.clear();
      run.run_name.iterations.clear();
      run.run_name.repetitions.clear();
      run.run_name.time_type.clear();
    }
    Reporter::ReportRuns(plain);
  }
};

}  // namespace bench
