// How long a stop of the plugin takes, on its own and while a refresh is inside a permissions
// plugin that takes its time to answer. The stop runs on the thread that unloads the library,
// inside the system loader; it waits for no query, so its cost should not follow the delay.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/bench_host.hpp"
#include "bench/player_ids.hpp"

namespace bench {
namespace {

// Only the unload is timed; the load before it and what follows it are not.
void TimeUnload(benchmark::State& state, BenchHost& session) {
  const auto start = std::chrono::steady_clock::now();
  session->Unload(true);
  const auto end = std::chrono::steady_clock::now();
  state.SetIterationTime(std::chrono::duration<double>(end - start).count());
}

void BM_Stop(benchmark::State& state) {
  BenchHost session;
  session->Groups().Add("Admins", PlayerIds(1'000'000'000, 16));
  session->Groups().Add("Breeders", PlayerIds(2'000'000'000, 16));
  for (auto _ : state) {
    session.Load();
    session.AwaitFirstRefresh();
    TimeUnload(state, session);
    session->ForgetRecords();
  }
}

// The argument is the permissions plugin's delay per query, in milliseconds.
void BM_StopDuringSlowRefresh(benchmark::State& state) {
  BenchHost session;
  session->Groups().Add("Admins", PlayerIds(1'000'000'000, 16));
  session->Groups().Add("Breeders", PlayerIds(2'000'000'000, 16));
  session->Groups().SetQueryDelay(std::chrono::milliseconds(state.range(0)));
  for (auto _ : state) {
    session.Load();
    session.AwaitFirstQuery();
    TimeUnload(state, session);
    session->Settle();
    session->ForgetRecords();
  }
}

BENCHMARK(BM_Stop)->Iterations(200)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StopDuringSlowRefresh)
    ->Arg(1)
    ->Iterations(50)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StopDuringSlowRefresh)
    ->Arg(100)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StopDuringSlowRefresh)
    ->Arg(1000)
    ->Iterations(4)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
