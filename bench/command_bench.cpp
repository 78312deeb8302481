// One chat command through the callback the real plugin registered, against the host's and the
// game's share of the same command made directly (the floor), both on a host that records
// nothing: what the plugin adds is then the difference, not hidden in the host's bookkeeping.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/allocator_counters.hpp"
#include "bench/command_cases.hpp"

namespace bench {
namespace {

void ImprintCommand(benchmark::State& state, const CommandCase& command, bool own_texts) {
  CommandWorld world(false, own_texts);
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
                                 ImprintCommand, command, false);
    // The same with the file's texts, which the notice copies instead of making its default.
    benchmark::RegisterBenchmark((std::string("BM_ImprintCommandOwnTexts") + command.name).c_str(),
                                 ImprintCommand, command, true);
    benchmark::RegisterBenchmark((std::string("BM_QuietHostFloor") + command.name).c_str(),
                                 QuietHostFloor, command);
  }
  return true;
}();

}  // namespace
}  // namespace bench
