// One chat command through the callback the real plugin registered, against the host's and the
// game's share of the same command made directly (the floor), both on a host that records
// nothing: what the plugin adds is then the difference, not hidden in the host's bookkeeping.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/allocator_counters.hpp"
#include "bench/command_cases.hpp"

namespace bench {
namespace {

// What the file turns on besides the four keys.
struct FileOptions {
  bool own_texts = false;
  bool log_imprints = false;
};

void ImprintCommand(benchmark::State& state, const CommandCase& command, FileOptions file) {
  CommandWorld world(false, file.own_texts, file.log_imprints);
  world.AimAt(command.aim);
  world.Host()->SetRecording(false);
  FString message(command.word);
  const AllocatorCounters allocator;
  for (auto _ : state) {
    world.Send(message);
  }
  allocator.Report(state);
}

void QuietHostFloor(benchmark::State& state, const CommandCase& command) {
  CommandWorld world;
  world.AimAt(command.aim);
  world.Host()->SetRecording(false);
  HostFloor floor(world.Controller(), command.outcome, command.word);
  const AllocatorCounters allocator;
  for (auto _ : state) {
    floor.Run();
  }
  allocator.Report(state);
}

const bool registered = [] {
  for (const CommandCase& command : kCommandCases) {
    benchmark::RegisterBenchmark((std::string("BM_ImprintCommand") + command.name).c_str(),
                                 ImprintCommand, command, FileOptions{});
    // The same with the file's texts, which the notice copies instead of making its default.
    benchmark::RegisterBenchmark((std::string("BM_ImprintCommandOwnTexts") + command.name).c_str(),
                                 ImprintCommand, command, FileOptions{.own_texts = true});
    benchmark::RegisterBenchmark((std::string("BM_QuietHostFloor") + command.name).c_str(),
                                 QuietHostFloor, command);
  }
  // The imprint with its record (LogImprints), against the same imprint without.
  benchmark::RegisterBenchmark("BM_ImprintCommandLogged", ImprintCommand, kCommandCases[0],
                               FileOptions{.log_imprints = true});
  return true;
}();

}  // namespace
}  // namespace bench
