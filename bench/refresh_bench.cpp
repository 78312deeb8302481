// One refresh of both member lists through the real plugin's recurring task: the session's timer
// runs it on the refresh's own thread, and the stand-in permissions library answers with N ids
// for "Admins" and N for the configured group, in the order of no rule, which the plugin sorts.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/allocator_counters.hpp"
#include "bench/bench_host.hpp"
#include "bench/list_sizes.hpp"
#include "bench/player_ids.hpp"

namespace bench {
namespace {

constexpr std::int64_t kRefreshIntervalMicroseconds = 30'000'000;

void BM_Refresh(benchmark::State& state) {
  BenchHost session;
  session->Groups().Add("Admins", Shuffled(PlayerIds(1'000'000'000, state.range(0))));
  session->Groups().Add("Breeders", Shuffled(PlayerIds(2'000'000'000, state.range(0))));
  session.Load();
  session.AwaitFirstRefresh();
  RecordTrimmer trimmer(state, *session);
  const AllocatorCounters allocator;
  for (auto _ : state) {
    session->Wait(kRefreshIntervalMicroseconds);
    trimmer.Tick();
  }
  allocator.Report(state);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}

BENCHMARK(BM_Refresh)->Apply(ListSizes)->UseRealTime();

}  // namespace
}  // namespace bench
