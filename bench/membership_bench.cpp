// The "Admins" membership test on the chat thread, for an id that is absent: against the fastest
// lookup this machine makes in the same sorted ids; with the ids out of every cache; and, each test
// timed by itself, with no refresh and while another thread refreshes the list as the plugin does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#endif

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

constexpr std::uint64_t kAbsentId = 0;
constexpr std::uint64_t kFirstMember = 76561190000000000ULL;
// Thirty thousand times as often as the plugin refreshes, where building the list allows it.
constexpr auto kReplacementInterval = std::chrono::milliseconds(1);
// Long enough for the refreshing thread to replace a list of ten million ids a few times.
constexpr double kTimedSeconds = 1.5;

std::vector<std::uint64_t> Ids(std::int64_t count) { return PlayerIds(kFirstMember, count); }

// As a refresh replaces a list: built and sorted first, exchanged under the lock, the old storage
// given back after it.
void FillAdmins(const std::vector<std::uint64_t>& ids) {
  cradlebond::ReplaceMembers(cradlebond::resident::MemberGroup::kAdmins,
                             cradlebond::SortedMembers(Returned(ids)));
}

void EmptyAdmins() {
  cradlebond::ReplaceMembers(cradlebond::resident::MemberGroup::kAdmins, TArray<std::uint64_t>());
}

void BM_BinarySearch(benchmark::State& state) {
  const std::vector<std::uint64_t> ids = Ids(state.range(0));
  for (auto _ : state) {
    std::uint64_t wanted = kAbsentId;
    benchmark::DoNotOptimize(wanted);
    benchmark::DoNotOptimize(BinarySearch(ids, wanted));
  }
}

void BM_IsAdminMember(benchmark::State& state) {
  FillAdmins(Ids(state.range(0)));
  const AllocatorCounters allocator;
  for (auto _ : state) {
    benchmark::DoNotOptimize(cradlebond::IsAdminMember(kAbsentId));
  }
  allocator.Report(state);
  EmptyAdmins();
}

// Each test with the ids in memory only, timed by itself.
template <class Test>
void TimeColdTests(benchmark::State& state, const void* ids, Test test) {
  const double tick_ns = TickNanoseconds();
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * sizeof(std::uint64_t);
  for (auto _ : state) {
    EvictFromCaches(ids, bytes);
    const std::uint64_t start = Ticks();
    benchmark::DoNotOptimize(test());
    state.SetIterationTime(static_cast<double>(Ticks() - start) * tick_ns * 1e-9);
  }
}

void BM_BinarySearchCold(benchmark::State& state) {
  const std::vector<std::uint64_t> ids = Ids(state.range(0));
  TimeColdTests(state, ids.data(), [&ids] {
    std::uint64_t wanted = kAbsentId;
    benchmark::DoNotOptimize(wanted);
    return BinarySearch(ids, wanted);
  });
}

void BM_IsAdminMemberCold(benchmark::State& state) {
  FillAdmins(Ids(state.range(0)));
  const void* ids = [] {
    cradlebond::MutexLock lock(cradlebond::MemberListLock);
    return static_cast<const void*>(cradlebond::AdminMembers.GetData());
  }();
  TimeColdTests(state, ids, [] { return cradlebond::IsAdminMember(kAbsentId); });
  EmptyAdmins();
}

#if defined(__linux__)
// The processors the process was started on, read before any thread is pinned.
const cpu_set_t& StartingProcessors() {
  static const cpu_set_t processors = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
      CPU_ZERO(&set);
    }
    return set;
  }();
  return processors;
}
#endif

// Puts the calling thread on the `index`th processor the process was started on (counted
// round), so that the testing and the refreshing thread each have one: what a test waits for is
// then the lock and the memory, not the scheduler handing one thread's processor to the other.
void PinToProcessor(int index) {
#if defined(__linux__)
  const cpu_set_t& allowed = StartingProcessors();
  if (CPU_COUNT(&allowed) == 0) {
    return;
  }
  const int wanted = index % CPU_COUNT(&allowed);
  for (int cpu = 0, seen = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed) && seen++ == wanted) {
      cpu_set_t one;
      CPU_ZERO(&one);
      CPU_SET(cpu, &one);
      pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
      return;
    }
  }
#else
  (void)index;
#endif
}

// The benchmark's thread on one processor for the scope, then on all it started on again.
class Pinned {
 public:
  explicit Pinned(int index) { PinToProcessor(index); }
  ~Pinned() {
#if defined(__linux__)
    pthread_setaffinity_np(pthread_self(), sizeof(cpu_set_t), &StartingProcessors());
#endif
  }
  Pinned(const Pinned&) = delete;
  Pinned& operator=(const Pinned&) = delete;
};

// Refreshes the list an interval after the last replacement, as the plugin's refresh does: a
// fresh answer in the order of no rule, sorted into a list of its own, exchanged under the lock,
// the old storage given back after it. Each exchange is timed from the refreshing side, with its
// wait for a test that holds the lock; Exchanging() is true around each such call, outside the
// hold.
class Refresher {
 public:
  explicit Refresher(const std::vector<std::uint64_t>& answer)
      : answer_(answer), thread_([this] { Run(); }) {}
  ~Refresher() { Stop(); }
  Refresher(const Refresher&) = delete;
  Refresher& operator=(const Refresher&) = delete;

  void Stop() {
    if (thread_.joinable()) {
      stop_.store(true, std::memory_order_relaxed);
      thread_.join();
    }
  }
  [[nodiscard]] const LatencyHistogram& Exchanges() const { return exchanges_; }
  [[nodiscard]] const std::atomic<bool>& Exchanging() const { return exchanging_; }

 private:
  void Run() {
    PinToProcessor(1);
    while (!stop_.load(std::memory_order_relaxed)) {
      std::this_thread::sleep_for(kReplacementInterval);
      TArray<std::uint64_t> sorted = cradlebond::SortedMembers(Returned(answer_));
      TArray<std::uint64_t> old;
      cradlebond::FetchForExchange(cradlebond::resident::MemberGroup::kAdmins);
      exchanging_.store(true);
      const std::uint64_t start = Ticks();
      {
        cradlebond::MutexLock lock(cradlebond::MemberListLock);
        old = cradlebond::ExchangeMembers(cradlebond::resident::MemberGroup::kAdmins,
                                          std::move(sorted));
      }
      exchanges_.Record(Ticks() - start);
      exchanging_.store(false);
    }
  }

  const std::vector<std::uint64_t>& answer_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> exchanging_{false};
  LatencyHistogram exchanges_;
  std::thread thread_;
};

// How often the system took the processor from the calling thread so far, to run something else.
long TimesPreempted() {
#if defined(__linux__) && defined(RUSAGE_THREAD)
  rusage usage{};
  if (getrusage(RUSAGE_THREAD, &usage) == 0) {
    return usage.ru_nivcsw;
  }
#endif
  return 0;
}

// Times every test of the loop by itself, and what reading the clock twice adds to each, and
// counts how often the testing thread was preempted meanwhile. The
// tests that began while the refreshing thread was exchanging the lists are counted apart as
// well: what an exchange made a test wait. They are picked by when they began, not by how long
// they took, so a test that the machine stalled is no likelier to be among them.
void TimeEachTest(benchmark::State& state, const std::atomic<bool>& exchanging) {
  const double tick_ns = TickNanoseconds();
  LatencyHistogram tests;
  LatencyHistogram in_exchange;
  const long preempted = TimesPreempted();
  for (auto _ : state) {
    const bool during_exchange = exchanging.load();
    const std::uint64_t start = Ticks();
    benchmark::DoNotOptimize(cradlebond::IsAdminMember(kAbsentId));
    const std::uint64_t took = Ticks() - start;
    tests.Record(took);
    if (during_exchange) {
      in_exchange.Record(took);
    }
  }
  state.counters["preempted"] = static_cast<double>(TimesPreempted() - preempted);
  tests.Report(state, "", tick_ns);
  state.counters["in_exchange"] = static_cast<double>(in_exchange.Total());
  state.counters["in_exchange_max_ns"] = static_cast<double>(in_exchange.Max()) * tick_ns;
  LatencyHistogram nothing;
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t start = Ticks();
    nothing.Record(Ticks() - start);
  }
  state.counters["clock_p50_ns"] = static_cast<double>(nothing.Percentile(0.5)) * tick_ns;
}

// The same tests with no refresh: what a test's worst wait is on this machine without one.
void BM_IsAdminMemberQuiet(benchmark::State& state) {
  const Pinned pinned(0);
  FillAdmins(Ids(state.range(0)));
  const std::atomic<bool> never_exchanging{false};
  TimeEachTest(state, never_exchanging);
  EmptyAdmins();
}

void BM_IsAdminMemberContended(benchmark::State& state) {
  const Pinned pinned(0);
  const std::vector<std::uint64_t> ids = Ids(state.range(0));
  FillAdmins(ids);
  const std::vector<std::uint64_t> answer = Shuffled(ids);
  Refresher refresher(answer);
  TimeEachTest(state, refresher.Exchanging());
  refresher.Stop();
  refresher.Exchanges().Report(state, "exchange_", TickNanoseconds());
  state.counters["replacements"] = static_cast<double>(refresher.Exchanges().Total());
  EmptyAdmins();
}

BENCHMARK(BM_BinarySearch)->Apply(ListSizes)->UseRealTime();
BENCHMARK(BM_IsAdminMember)->Apply(ListSizes)->UseRealTime();
// Evicting takes longer than the test, so the iterations are fixed.
BENCHMARK(BM_BinarySearchCold)->Arg(1'000)->Arg(100'000)->Iterations(2000)->UseManualTime();
BENCHMARK(BM_BinarySearchCold)->Arg(1'000'000)->Arg(10'000'000)->Iterations(200)->UseManualTime();
BENCHMARK(BM_IsAdminMemberCold)->Arg(1'000)->Arg(100'000)->Iterations(2000)->UseManualTime();
BENCHMARK(BM_IsAdminMemberCold)->Arg(1'000'000)->Arg(10'000'000)->Iterations(200)->UseManualTime();
BENCHMARK(BM_IsAdminMemberQuiet)->Apply(ListSizes)->MinTime(kTimedSeconds)->UseRealTime();
BENCHMARK(BM_IsAdminMemberContended)->Apply(ListSizes)->MinTime(kTimedSeconds)->UseRealTime();

}  // namespace
}  // namespace bench
