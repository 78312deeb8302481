// How long a replacement of a list of a million ids holds the member-list lock, which is the
// longest a membership test on the chat thread can wait, against a plain copy of the same bytes.
// Each replacement copies a fresh array, as each refresh does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench/allocator_counters.hpp"
#include "bench/latency_histogram.hpp"
#include "bench/player_ids.hpp"
#include "bench/returned_list.hpp"
#include "bench/tick_clock.hpp"
#include "permissions/member_lists.hpp"

namespace bench {
namespace {

constexpr std::int64_t kReplacements = 300;

void ReportTimes(benchmark::State& state, const LatencyHistogram& times, double tick_ns) {
  times.Report(state, "", tick_ns);
  state.SetBytesProcessed(state.iterations() * state.range(0) *
                          static_cast<std::int64_t>(sizeof(std::uint64_t)));
}

void BM_ReplaceHold(benchmark::State& state) {
  const std::vector<std::uint64_t> ids = PlayerIds(1'000'000'000, state.range(0));
  const double tick_ns = TickNanoseconds();
  LatencyHistogram holds;
  std::uint64_t first = 0;
  const AllocatorCounters allocator;
  for (auto _ : state) {
    const TArray<std::uint64_t> returned = Returned(ids);
    cradlebond::MutexLock lock(cradlebond::MemberListLock);
    const std::uint64_t start = Ticks();
    cradlebond::ReplaceMembers(cradlebond::AdminMembers, returned);
    const std::uint64_t held = Ticks() - start;
    if (holds.Total() == 0) {
      first = held;
    }
    holds.Record(held);
    state.SetIterationTime(static_cast<double>(held) * tick_ns * 1e-9);
  }
  allocator.Report(state);
  ReportTimes(state, holds, tick_ns);
  // The list starts empty, so the first replacement writes into storage that the allocator may
  // have just had from the system: its pages are met for the first time inside the hold.
  state.counters["first_ns"] = static_cast<double>(first) * tick_ns;
  cradlebond::MutexLock lock(cradlebond::MemberListLock);
  cradlebond::AdminMembers.Empty();
}

void BM_PlainCopy(benchmark::State& state) {
  const std::vector<std::uint64_t> ids = PlayerIds(1'000'000'000, state.range(0));
  std::vector<std::uint64_t> copy(ids.size());
  const double tick_ns = TickNanoseconds();
  LatencyHistogram copies;
  for (auto _ : state) {
    const TArray<std::uint64_t> returned = Returned(ids);
    const std::uint64_t start = Ticks();
    std::memcpy(copy.data(), returned.GetData(), ids.size() * sizeof(std::uint64_t));
    benchmark::ClobberMemory();
    const std::uint64_t took = Ticks() - start;
    copies.Record(took);
    state.SetIterationTime(static_cast<double>(took) * tick_ns * 1e-9);
  }
  ReportTimes(state, copies, tick_ns);
}

BENCHMARK(BM_ReplaceHold)->Arg(1000000)->Iterations(kReplacements)->UseManualTime();
BENCHMARK(BM_PlainCopy)->Arg(1000000)->Iterations(kReplacements)->UseManualTime();

}  // namespace
}  // namespace bench
