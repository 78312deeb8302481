#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace bench {

// The group sizes every benchmark of the member lists runs at: from a list in the first level's
// cache to one of 80 MB, more than twice the last level's.
inline constexpr std::int64_t kListSizes[] = {1'000, 100'000, 1'000'000, 10'000'000};

inline void ListSizes(benchmark::internal::Benchmark* benchmark) {
  for (const std::int64_t size : kListSizes) {
    benchmark->Arg(size);
  }
}

// The same ids in the order of no rule, as a permissions plugin may list a group's members.
inline std::vector<std::uint64_t> Shuffled(std::vector<std::uint64_t> ids) {
  std::mt19937_64 random(20270103);
  std::shuffle(ids.begin(), ids.end(), random);
  return ids;
}

}  // namespace bench
