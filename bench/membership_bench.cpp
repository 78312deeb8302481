// The "Admins" membership test on the chat thread, for an id that is absent (a full scan):
// against the fastest scan this machine can make of the same ids and against the rate at which
// one thread can read memory; with the ids out of every cache; and while another thread replaces
// the list with a fresh one, with each test's time and each replacement's hold of the lock.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "bench/allocator_counters.hpp"
#include "bench/latency_histogram.hpp"
#include "bench/machine_floors.hpp"
#include "bench/player_ids.hpp"
#include "bench/returned_list.hpp"
#include "bench/tick_clock.hpp"
#include "permissions/member_lists.hpp"

namespace bench {
namespace {

constexpr std::uint64_t kAbsentId = 0;
constexpr std::uint64_t kFirstMember = 76561190000000000ULL;
// Thirty thousand times as often as the plugin refreshes, so that half a second of tests meets
// hundreds of replacements.
constexpr auto kReplacementInterval = std::chrono::milliseconds(1);

std::vector<std::uint64_t> Ids(std::int64_t count) { return PlayerIds(kFirstMember, count); }

// As a refresh replaces a list.
void FillAdmins(const TArray<std::uint64_t>& returned) {
  cradlebond::MutexLock lock(cradlebond::MemberListLock);
  cradlebond::ReplaceMembers(cradlebond::AdminMembers, returned);
}

void EmptyAdmins() {
  cradlebond::MutexLock lock(cradlebond::MemberListLock);
  cradlebond::AdminMembers.Empty();
}

AlignedIds FloorIds(std::int64_t count) {
  AlignedIds ids(static_cast<std::size_t>(count));
  const std::vector<std::uint64_t> members = Ids(count);
  std::copy(members.begin(), members.end(), ids.Data());
  return ids;
}

void ReportBytes(benchmark::State& state) {
  state.SetBytesProcessed(state.iterations() * state.range(0) *
                          static_cast<std::int64_t>(sizeof(std::uint64_t)));
}

void BM_FastestScan(benchmark::State& state) {
  const AlignedIds ids = FloorIds(state.range(0));
  for (auto _ : state) {
    std::uint64_t wanted = kAbsentId;
    benchmark::DoNotOptimize(wanted);
    benchmark::DoNotOptimize(FastestScan(ids.Data(), ids.Count(), wanted));
  }
  ReportBytes(state);
}

void BM_ReadBandwidth(benchmark::State& state) {
  const AlignedIds ids = FloorIds(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadAll(ids.Data(), ids.Count()));
  }
  ReportBytes(state);
}

void BM_IsAdminMember(benchmark::State& state) {
  FillAdmins(Returned(Ids(state.range(0))));
  const AllocatorCounters allocator;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cradlebond::IsAdminMember(kAbsentId));
  }
  allocator.Report(state);
  ReportBytes(state);
  EmptyAdmins();
}

// Each test with the ids in memory only, timed by itself.
template <class Scan>
void TimeColdScans(benchmark::State& state, const void* ids, Scan scan) {
  const double tick_ns = TickNanoseconds();
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * sizeof(std::uint64_t);
  for (auto _ : state) {
    EvictFromCaches(ids, bytes);
    const std::uint64_t start = Ticks();
    benchmark::DoNotOptimize(scan());
    state.SetIterationTime(static_cast<double>(Ticks() - start) * tick_ns * 1e-9);
  }
  ReportBytes(state);
}

void BM_FastestScanCold(benchmark::State& state) {
  const AlignedIds ids = FloorIds(state.range(0));
  TimeColdScans(state, ids.Data(), [&ids] {
    std::uint64_t wanted = kAbsentId;
    benchmark::DoNotOptimize(wanted);
    return FastestScan(ids.Data(), ids.Count(), wanted);
  });
}

void BM_IsAdminMemberCold(benchmark::State& state) {
  FillAdmins(Returned(Ids(state.range(0))));
  const void* ids = [] {
    cradlebond::MutexLock lock(cradlebond::MemberListLock);
    return static_cast<const void*>(cradlebond::AdminMembers.GetData());
  }();
  TimeColdScans(state, ids, [] { return cradlebond::IsAdminMember(kAbsentId); });
  EmptyAdmins();
}

// Replaces the list with a fresh array an interval after the last replacement, as a refresh does,
// and times each hold.
class Refresher {
 public:
  explicit Refresher(const std::vector<std::uint64_t>& ids)
      : ids_(ids), thread_([this] { Run(); }) {}
  ~Refresher() { Stop(); }
  Refresher(const Refresher&) = delete;
  Refresher& operator=(const Refresher&) = delete;

  void Stop() {
    if (thread_.joinable()) {
      stop_.store(true, std::memory_order_relaxed);
      thread_.join();
    }
  }
  [[nodiscard]] const LatencyHistogram& Holds() const { return holds_; }

 private:
  void Run() {
    while (!stop_.load(std::memory_order_relaxed)) {
      std::this_thread::sleep_for(kReplacementInterval);
      const TArray<std::uint64_t> returned = Returned(ids_);
      cradlebond::MutexLock lock(cradlebond::MemberListLock);
      const std::uint64_t start = Ticks();
      cradlebond::ReplaceMembers(cradlebond::AdminMembers, returned);
      holds_.Record(Ticks() - start);
    }
  }

  const std::vector<std::uint64_t>& ids_;
  std::atomic<bool> stop_{false};
  LatencyHistogram holds_;
  std::thread thread_;
};

void BM_IsAdminMemberContended(benchmark::State& state) {
  const std::vector<std::uint64_t> ids = Ids(state.range(0));
  FillAdmins(Returned(ids));
  LatencyHistogram tests;
  Refresher refresher(ids);
  for (auto _ : state) {
    const std::uint64_t start = Ticks();
    benchmark::DoNotOptimize(cradlebond::IsAdminMember(kAbsentId));
    tests.Record(Ticks() - start);
  }
  refresher.Stop();
  const double tick_ns = TickNanoseconds();
  tests.Report(state, "", tick_ns);
  // What reading the clock twice adds to each of those times.
  LatencyHistogram nothing;
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t start = Ticks();
    nothing.Record(Ticks() - start);
  }
  state.counters["clock_p50_ns"] = static_cast<double>(nothing.Percentile(0.5)) * tick_ns;
  refresher.Holds().Report(state, "hold_", tick_ns);
  state.counters["replacements"] = static_cast<double>(refresher.Holds().Total());
  ReportBytes(state);
  EmptyAdmins();
}

// From a list in the first level's cache to one of 256 MiB, eight times the last level's.
void ListSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1024)->Arg(65536)->Arg(1048576)->Arg(33554432);
}

BENCHMARK(BM_FastestScan)->Apply(ListSizes)->UseRealTime();
BENCHMARK(BM_IsAdminMember)->Apply(ListSizes)->UseRealTime();
BENCHMARK(BM_ReadBandwidth)->Arg(33554432)->UseRealTime();
// Evicting takes longer than the test, so the iterations are fixed.
BENCHMARK(BM_FastestScanCold)->Arg(1024)->Arg(65536)->Iterations(2000)->UseManualTime();
BENCHMARK(BM_FastestScanCold)->Arg(1048576)->Iterations(200)->UseManualTime();
BENCHMARK(BM_IsAdminMemberCold)->Arg(1024)->Arg(65536)->Iterations(2000)->UseManualTime();
BENCHMARK(BM_IsAdminMemberCold)->Arg(1048576)->Iterations(200)->UseManualTime();
BENCHMARK(BM_IsAdminMemberContended)->Arg(1024)->Arg(65536)->Arg(1048576)->UseRealTime();

}  // namespace
}  // namespace bench
