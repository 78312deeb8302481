// How long a replacement of a list holds the member-list lock, timed from the refreshing side
// from the lock's taking to its release: the longest a membership test on the chat thread can
// wait for one. Each replacement is ReplaceMembers' steps with the clock read inside: a fresh
// answer sorted into a list of its own first, as each refresh does, and the old storage given
// back after the lock; neither is timed. Before each, what is in the caches is displaced, as 30
// seconds of the server's work would: at every size the hold meets its code and data far away,
// and not only after sorting a list larger than the caches.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/allocator_counters.hpp"
#include "bench/latency_histogram.hpp"
#include "bench/list_sizes.hpp"
#include "bench/machine_floors.hpp"
#include "bench/player_ids.hpp"
#include "bench/returned_list.hpp"
#include "bench/tick_clock.hpp"
#include "permissions/member_lists.hpp"

namespace bench {
namespace {

void BM_ReplaceHold(benchmark::State& state) {
  const std::vector<std::uint64_t> ids = PlayerIds(1'000'000'000, state.range(0));
  const double tick_ns = TickNanoseconds();
  LatencyHistogram holds;
  const AllocatorCounters allocator;
  for (auto _ : state) {
    TArray<std::uint64_t> sorted = cradlebond::SortedMembers(Returned(ids));
    DisplaceCaches();
    TArray<std::uint64_t> old;
    cradlebond::FetchForExchange(cradlebond::resident::MemberGroup::kAdmins);
    cradlebond::MutexLock lock(cradlebond::MemberListLock);
    const std::uint64_t start = Ticks();
    old =
        cradlebond::ExchangeMembers(cradlebond::resident::MemberGroup::kAdmins, std::move(sorted));
    const std::uint64_t held = Ticks() - start;
    holds.Record(held);
    state.SetIterationTime(static_cast<double>(held) * tick_ns * 1e-9);
  }
  allocator.Report(state);
  holds.Report(state, "", tick_ns);
  cradlebond::ReplaceMembers(cradlebond::resident::MemberGroup::kAdmins, TArray<std::uint64_t>());
}

constexpr std::int64_t kReplacements = 100;
// Building ten million ids takes a quarter of a second each time.
constexpr std::int64_t kLargestListReplacements = 20;

BENCHMARK(BM_ReplaceHold)
    ->Arg(kListSizes[0])
    ->Arg(kListSizes[1])
    ->Arg(kListSizes[2])
    ->Iterations(kReplacements)
    ->UseManualTime();
BENCHMARK(BM_ReplaceHold)
    ->Arg(kListSizes[3])
    ->Iterations(kLargestListReplacements)
    ->UseManualTime();

}  // namespace
}  // namespace bench
