// Runs the benchmarks and ends with the ratios that show what the plugin adds on the game's
// thread to the work it cannot avoid.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "bench/command_cases.hpp"
#include "bench/ratio_reporter.hpp"
#include "sandbox/platform/terminal.hpp"

namespace {

constexpr double kCommandGoal = 1.25;
constexpr double kScanGoal = 1.1;
constexpr double kContentionGoal = 3.0;
constexpr double kStopGoal = 2.0;
constexpr int kListSizes[] = {16, 1024, 65536, 1048576};
constexpr int kQueryDelaysMilliseconds[] = {1, 100, 1000};

std::vector<bench::Ratio> Ratios() {
  std::vector<bench::Ratio> ratios;
  for (const bench::CommandCase& command : bench::kCommandCases) {
    const std::string name(command.name);
    ratios.push_back(
        {"BM_ImprintCommand" + name, "BM_HostFloor" + name, name.empty() ? kCommandGoal : 0.0});
  }
  for (const int size : kListSizes) {
    const std::string n = fmt::format("/{}", size);
    ratios.push_back({"BM_IsAdminMember" + n, "BM_RawScan" + n, size >= 1024 ? kScanGoal : 0.0});
  }
  for (const int size : kListSizes) {
    const std::string n = fmt::format("/{}", size);
    ratios.push_back({"BM_IsAdminMemberContended" + n, "BM_IsAdminMember" + n,
                      size == 1024 ? kContentionGoal : 0.0});
  }
  for (const int delay : kQueryDelaysMilliseconds) {
    ratios.push_back({fmt::format("BM_StopDuringSlowRefresh/{}", delay), "BM_Stop", kStopGoal});
  }
  return ratios;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  bench::RatioReporter reporter(Ratios(), platform::StandardOutputIsTerminal()
                                              ? benchmark::ConsoleReporter::OO_ColorTabular
                                              : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
