// The "Admins" membership test on the chat thread, for an id that is absent (a full scan):
// alone, against a plain scan of the same ids, and while another thread replaces the lists.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "bench/allocator_counters.hpp"
#include "bench/player_ids.hpp"
#include "permissions/member_lists.hpp"

namespace bench {
namespace {

constexpr std::uint64_t kAbsentId = 0;

constexpr std::uint64_t kFirstMember = 76561190000000000ULL;

std::vector<std::uint64_t> Ids(std::int64_t count) { return PlayerIds(kFirstMember, count); }

// A list as the permissions plugin would return it.
TArray<std::uint64_t> Returned(const std::vector<std::uint64_t>& ids) {
  TArray<std::uint64_t> returned;
  returned.Append(ids.data(), static_cast<std::int32_t>(ids.size()));
  return returned;
}

// As a refresh replaces a list.
void FillAdmins(const TArray<std::uint64_t>& returned) {
  cradlebond::MutexLockAfterOthers lock(cradlebond::MemberListLock);
  cradlebond::ReplaceMembers(cradlebond::AdminMembers, returned);
}

void EmptyAdmins() {
  cradlebond::MutexLock lock(cradlebond::MemberListLock);
  cradlebond::AdminMembers.Empty();
}

void BM_RawScan(benchmark::State& state) {
  const std::vector<std::uint64_t> ids = Ids(state.range(0));
  for (auto _ : state) {
    std::uint64_t wanted = kAbsentId;
    benchmark::DoNotOptimize(wanted);
    benchmark::DoNotOptimize(std::find(ids.begin(), ids.end(), wanted) != ids.end());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_IsAdminMember(benchmark::State& state) {
  FillAdmins(Returned(Ids(state.range(0))));
  const AllocatorCounters allocator;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cradlebond::IsAdminMember(kAbsentId));
  }
  allocator.Report(state);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  EmptyAdmins();
}

void BM_IsAdminMemberContended(benchmark::State& state) {
  const TArray<std::uint64_t> returned = Returned(Ids(state.range(0)));
  FillAdmins(returned);
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> replacements{0};
  std::thread refresher([&] {
    while (!stop.load(std::memory_order_relaxed)) {
      FillAdmins(returned);
      replacements.fetch_add(1, std::memory_order_relaxed);
    }
  });
  for (auto _ : state) {
    benchmark::DoNotOptimize(cradlebond::IsAdminMember(kAbsentId));
  }
  stop.store(true);
  refresher.join();
  state.counters["replacements"] =
      benchmark::Counter(static_cast<double>(replacements.load()), benchmark::Counter::kIsRate);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  EmptyAdmins();
}

// How long one replacement holds the lock: the most that a test which meets one waits.
void BM_ReplaceMembers(benchmark::State& state) {
  const TArray<std::uint64_t> returned = Returned(Ids(state.range(0)));
  const AllocatorCounters allocator;
  for (auto _ : state) {
    cradlebond::MutexLock lock(cradlebond::MemberListLock);
    cradlebond::ReplaceMembers(cradlebond::AdminMembers, returned);
  }
  allocator.Report(state);
  EmptyAdmins();
}

BENCHMARK(BM_RawScan)->Arg(16)->Arg(1024)->Arg(65536)->Arg(1048576)->UseRealTime();
BENCHMARK(BM_IsAdminMember)->Arg(16)->Arg(1024)->Arg(65536)->Arg(1048576)->UseRealTime();
BENCHMARK(BM_ReplaceMembers)->Arg(16)->Arg(1024)->Arg(65536)->Arg(1048576)->UseRealTime();
BENCHMARK(BM_IsAdminMemberContended)->Arg(16)->Arg(1024)->Arg(65536)->Arg(1048576)->UseRealTime();

}  // namespace
}  // namespace bench
