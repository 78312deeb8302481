// Runs the benchmarks. scripts/bench turns their JSON into the ratios against their floors and
// into the plot of the README's Performance section.
#include <benchmark/benchmark.h>

#include "platform/terminal.hpp"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::ConsoleReporter reporter(platform::StandardOutputIsTerminal()
                                          ? benchmark::ConsoleReporter::OO_ColorTabular
                                          : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
