/*
 * Supplies the id storage, scan, bulk read and cache eviction that serve as floors for the
 * membership benchmarks. On x86-64 the scan and the read pick an AVX2 loop at run time if the
 * processor has it, and otherwise use portable code. The AVX2 loops take 32 ids a step with
 * aligned loads and no tail loop, so they depend on aligned ids and on counts that are multiples
 * of 32.
 */
#include "bench/machine_floors.hpp"

#include <algorithm>
#include <cstdlib>
#include <new>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace bench {
namespace {

constexpr std::size_t kCacheLine = 64;

#if defined(__x86_64__)
// The static local keeps the answer, so the processor is asked only once and not on each scan.
bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

// The aligned load faults on an address that is not a multiple of 32 bytes.
[[gnu::target("avx2")]] __m256i Load(const std::uint64_t* ids) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(ids));
}

[[gnu::target("avx2")]] bool ScanAvx2(const std::uint64_t* ids, std::size_t count,
                                      std::uint64_t value) {
  const __m256i wanted = _mm256_set1_epi64x(static_cast<long long>(value));
  for (std::size_t i = 0; i < count; i += 32) {
    const std::uint64_t* step = ids + i;
    const __m256i a = _mm256_or_si256(_mm256_cmpeq_epi64(Load(step), wanted),
                                      _mm256_cmpeq_epi64(Load(step + 4), wanted));
    const __m256i b = _mm256_or_si256(_mm256_cmpeq_epi64(Load(step + 8), wanted),
                                      _mm256_cmpeq_epi64(Load(step + 12), wanted));
    const __m256i c = _mm256_or_si256(_mm256_cmpeq_epi64(Load(step + 16), wanted),
                                      _mm256_cmpeq_epi64(Load(step + 20), wanted));
    const __m256i d = _mm256_or_si256(_mm256_cmpeq_epi64(Load(step + 24), wanted),
                                      _mm256_cmpeq_epi64(Load(step + 28), wanted));
    const __m256i found = _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(c, d));
    // testz gives 1 when no bit is set, so 0 means that at least one of the 32 ids matched.
    if (_mm256_testz_si256(found, found) == 0) {
      return true;
    }
  }
  return false;
}

[[gnu::target("avx2")]] std::uint64_t ReadAvx2(const std::uint64_t* ids, std::size_t count) {
  __m256i sums[8] = {};
  for (std::size_t i = 0; i < count; i += 32) {
    for (int lane = 0; lane < 8; ++lane) {
      sums[lane] = _mm256_add_epi64(sums[lane], Load(ids + i + 4 * lane));
    }
  }
  __m256i total = sums[0];
  for (int lane = 1; lane < 8; ++lane) {
    total = _mm256_xor_si256(total, sums[lane]);
  }
  return static_cast<std::uint64_t>(_mm256_extract_epi64(total, 0) ^
                                    _mm256_extract_epi64(total, 3));
}
#endif

}  // namespace

// Storage from the aligned operator new[] must go back through the aligned operator delete[] with
// the same alignment, which the default deleter would not do.
void AlignedIds::Free::operator()(std::uint64_t* data) const {
  ::operator delete[](data, std::align_val_t{kCacheLine});
}

// The ids start uninitialised and must be filled before they are read. A count of 0 still
// allocates room for one id, while Count() stays 0.
AlignedIds::AlignedIds(std::size_t count)
    : data_(static_cast<std::uint64_t*>(::operator new[](
          std::max<std::size_t>(count, 1) * sizeof(std::uint64_t), std::align_val_t{kCacheLine}))),
      count_(count) {}

bool FastestScan(const std::uint64_t* ids, std::size_t count, std::uint64_t value) {
#if defined(__x86_64__)
  if (HasAvx2()) {
    return ScanAvx2(ids, count, value);
  }
#endif
  return std::find(ids, ids + count, value) != ids + count;
}

std::uint64_t ReadAll(const std::uint64_t* ids, std::size_t count) {
#if defined(__x86_64__)
  if (HasAvx2()) {
    return ReadAvx2(ids, count);
  }
#endif
  std::uint64_t sums[4] = {};
  for (std::size_t i = 0; i < count; i += 4) {
    for (int lane = 0; lane < 4; ++lane) {
      sums[lane] += ids[i + lane];
    }
  }
  return sums[0] ^ sums[1] ^ sums[2] ^ sums[3];
}

void EvictFromCaches(const void* bytes, std::size_t size) {
#if defined(__x86_64__)
  const auto* first = static_cast<const char*>(bytes);
  for (std::size_t offset = 0; offset < size; offset += kCacheLine) {
    _mm_clflush(first + offset);
  }
  // The fence makes the flushes complete before any later load, so that a timed read after this
  // call does not overtake them.
  _mm_mfence();
#else
  (void)bytes;
  (void)size;
#endif
}

}  // namespace bench
