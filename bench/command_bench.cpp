// One chat command through the callback the real plugin registered, against the host's and the
// game's share of the same command made directly (the floor).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/allocator_counters.hpp"
#include "bench/command_cases.hpp"

namespace bench {
namespace {

void ImprintCommand(benchmark::State& state, const CommandCase& command) {
  CommandWorld world;
  world.AimAt(command.aim);
  FString message(command.word);
  RecordTrimmer trimmer(state, *world.Session());
  const AllocatorCounters allocator;
  for (auto _ : state) {
    world.Send(message);
    trimmer.Tick();
  }
  allocator.Report(state);
}

void Floor(benchmark::State& state, const CommandCase& command) {
  CommandWorld world;
  world.AimAt(command.aim);
  HostFloor floor(world.Controller(), command.outcome, command.word);
  RecordTrimmer trimmer(state, *world.Session());
  const AllocatorCounters allocator;
  for (auto _ : state) {
    floor.Run();
    trimmer.Tick();
  }
  allocator.Report(state);
}

const bool registered = [] {
  for (const CommandCase& command : kCommandCases) {
    benchmark::RegisterBenchmark((std::string("BM_ImprintCommand") + command.name).c_str(),
                                 ImprintCommand, command);
    benchmark::RegisterBenchmark((std::string("BM_HostFloor") + command.name).c_str(), Floor,
                                 command);
  }
  return true;
}();

}  // namespace
}  // namespace bench
