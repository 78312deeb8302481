/*
 * Snapshots the allocator's running call totals when constructed and reports their growth since
 * then, so construct it just before the timed loop and call Report just after it: whatever
 * allocates in between is counted.
 */
#pragma once

#include <benchmark/benchmark.h>

#include "sandbox/host/allocator.hpp"

namespace bench {

// The game allocator's calls during a benchmark's timed loop, reported per iteration.
class AllocatorCounters {
 public:
  AllocatorCounters() : start_(sandbox::GameAllocator::Instance().Calls()) {}

  void Report(benchmark::State& state) const {
    const sandbox::GameAllocator::CallCounts end = sandbox::GameAllocator::Instance().Calls();
    // The library divides the value by the number of iterations, so 3000 calls over 1000
    // iterations show as 3.
    const auto per_iteration = [](std::uint64_t calls) {
      return benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
    };
    state.counters["allocations"] = per_iteration(end.allocations - start_.allocations);
    state.counters["resizes"] = per_iteration(end.resizes - start_.resizes);
    state.counters["empties"] = per_iteration(end.empties - start_.empties);
    state.counters["releases"] = per_iteration(end.releases - start_.releases);
  }

 private:
  sandbox::GameAllocator::CallCounts start_;
};

}  // namespace bench
