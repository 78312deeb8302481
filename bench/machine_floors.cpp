/*
 * Gives the membership benchmarks a bare binary search to compare with, and two ways to make data
 * cold: flushing one given range, or reading enough other memory to push everything out.
 */
#include "bench/machine_floors.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__linux__)
#include <unistd.h>
#endif

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace bench {
namespace {

constexpr std::size_t kCacheLine = 64;
constexpr std::size_t kAssumedLastLevelCache = 32U << 20U;

std::size_t LastLevelCacheBytes() {
#if defined(__linux__) && defined(_SC_LEVEL3_CACHE_SIZE)
  const long bytes = sysconf(_SC_LEVEL3_CACHE_SIZE);
  // sysconf gives 0 or -1 when the size is unknown, and the assumed 32 MiB then applies.
  if (bytes > 0) {
    return static_cast<std::size_t>(bytes);
  }
#endif
  return kAssumedLastLevelCache;
}

}  // namespace

bool BinarySearch(const std::vector<std::uint64_t>& sorted_ids, std::uint64_t value) {
  return std::binary_search(sorted_ids.begin(), sorted_ids.end(), value);
}

void DisplaceCaches() {
  static std::vector<std::uint64_t> displacing(2 * LastLevelCacheBytes() / sizeof(std::uint64_t),
                                               1);
  std::uint64_t sum = 0;
  // One read per cache line is enough to load it: 64 / 8 steps over 8 ids at a time.
  for (std::size_t i = 0; i < displacing.size(); i += kCacheLine / sizeof(std::uint64_t)) {
    sum += displacing[i];
  }
  // Written back, so that the reads cannot be left out.
  displacing[0] = sum;
}

void EvictFromCaches(const void* bytes, std::size_t size) {
#if defined(__x86_64__)
  const auto* first = static_cast<const char*>(bytes);
  for (std::size_t offset = 0; offset < size; offset += kCacheLine) {
    _mm_clflush(first + offset);
  }
  // Waits until the flushes are done, so that they do not run into the read timed next.
  _mm_mfence();
#else
  (void)bytes;
  (void)size;
#endif
}

}  // namespace bench
