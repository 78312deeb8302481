// Runs the benchmarks. scripts/bench turns their JSON into the ratios against their floors and
// into the plot of docs/performance.md.
#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

#include "bench/plain_names.hpp"
#include "sandbox/platform/terminal.hpp"

namespace {

// What --benchmark_out and --benchmark_out_format ask for, read before the framework takes its
// flags out of the command line: it accepts a reporter for the file only when one is asked for.
struct FileRequest {
  bool wanted = false;
  std::string_view format = "json";
};

FileRequest FileRequested(int argc, char** argv) {
  FileRequest request;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--benchmark_out=")) {
      request.wanted = argument.size() > std::string_view("--benchmark_out=").size();
    } else if (argument.starts_with("--benchmark_out_format=")) {
      request.format = argument.substr(std::string_view("--benchmark_out_format=").size());
    }
  }
  return request;
}

std::unique_ptr<benchmark::BenchmarkReporter> FileReporter(std::string_view format) {
  if (format == "console") {
    return std::make_unique<bench::PlainNames<benchmark::ConsoleReporter>>(
        benchmark::ConsoleReporter::OO_Tabular);
  }
  return std::make_unique<bench::PlainNames<benchmark::JSONReporter>>();
}

}  // namespace

int main(int argc, char** argv) {
  const FileRequest file = FileRequested(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  bench::PlainNames<benchmark::ConsoleReporter> console(
      sandbox::platform::StandardOutputIsTerminal() ? benchmark::ConsoleReporter::OO_ColorTabular
                                                    : benchmark::ConsoleReporter::OO_Tabular);
  if (file.wanted) {
    const std::unique_ptr<benchmark::BenchmarkReporter> to_file = FileReporter(file.format);
    benchmark::RunSpecifiedBenchmarks(&console, to_file.get());
  } else {
    benchmark::RunSpecifiedBenchmarks(&console);
  }
  benchmark::Shutdown();
  return 0;
}
