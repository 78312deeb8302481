#include "platform/value_scan.hpp"

#include <array>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace platform {
namespace {

bool ContainsScalar(const std::uint64_t* values, std::size_t count, std::uint64_t value) noexcept {
  for (std::size_t i = 0; i < count; ++i) {
    if (values[i] == value) {
      return true;
    }
  }
  return false;
}

// Eight values a step, compared without a branch each, so that the compiler may use whatever
// vector compares the processor has without being told.
bool ContainsPortable(const std::uint64_t* values, std::size_t count,
                      std::uint64_t value) noexcept {
  std::size_t i = 0;
  for (; count - i >= 8; i += 8) {
    const std::uint64_t* step = values + i;
    const bool found = (step[0] == value) | (step[1] == value) | (step[2] == value) |
                       (step[3] == value) | (step[4] == value) | (step[5] == value) |
                       (step[6] == value) | (step[7] == value);
    if (found) {
      return true;
    }
  }
  return ContainsScalar(values + i, count - i, value);
}

#if defined(__x86_64__)

// The values before the first one at a multiple of `alignment` bytes, so that the vector loads
// that follow never straddle two cache lines.
std::size_t UnalignedHead(const std::uint64_t* values, std::size_t count,
                          std::size_t alignment) noexcept {
  const auto address = reinterpret_cast<std::uintptr_t>(values);
  const std::size_t head = ((alignment - address % alignment) % alignment) / sizeof(std::uint64_t);
  return head < count ? head : count;
}

// SSE2, which every x86-64 processor has, compares 32-bit halves: a value is equal where both
// of its halves are.
__m128i EqualValues(__m128i values, __m128i wanted) noexcept {
  const __m128i halves = _mm_cmpeq_epi32(values, wanted);
  return _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
}

__m128i Load16(const std::uint64_t* values) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
}

bool ContainsSse2(const std::uint64_t* values, std::size_t count, std::uint64_t value) noexcept {
  const std::size_t head = UnalignedHead(values, count, sizeof(__m128i));
  if (ContainsScalar(values, head, value)) {
    return true;
  }
  const __m128i wanted = _mm_set1_epi64x(static_cast<long long>(value));
  std::size_t i = head;
  for (; count - i >= 8; i += 8) {
    const std::uint64_t* step = values + i;
    const __m128i found = _mm_or_si128(
        _mm_or_si128(EqualValues(Load16(step), wanted), EqualValues(Load16(step + 2), wanted)),
        _mm_or_si128(EqualValues(Load16(step + 4), wanted), EqualValues(Load16(step + 6), wanted)));
    if (_mm_movemask_epi8(found) != 0) {
      return true;
    }
  }
  for (; count - i >= 2; i += 2) {
    if (_mm_movemask_epi8(EqualValues(Load16(values + i), wanted)) != 0) {
      return true;
    }
  }
  return ContainsScalar(values + i, count - i, value);
}

// GCC for 64-bit Windows cannot keep the stack aligned for 256-bit values it spills, and would
// fault on them; there the SSE2 scan is the widest.
#if !defined(_WIN32)
#define CRADLEBOND_AVX2_SCAN 1

[[gnu::target("avx2")]] __m256i Equal(const std::uint64_t* values, __m256i wanted) noexcept {
  return _mm256_cmpeq_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(values)), wanted);
}

[[gnu::target("avx2")]] bool ContainsAvx2(const std::uint64_t* values, std::size_t count,
                                          std::uint64_t value) noexcept {
  const std::size_t head = UnalignedHead(values, count, sizeof(__m256i));
  if (ContainsScalar(values, head, value)) {
    return true;
  }
  const __m256i wanted = _mm256_set1_epi64x(static_cast<long long>(value));
  std::size_t i = head;
  // Thirty-two values (four cache lines) a step: enough loads in flight to reach the cache's
  // read rate, with one branch for all of them.
  for (; count - i >= 32; i += 32) {
    const std::uint64_t* step = values + i;
    const __m256i found = _mm256_or_si256(
        _mm256_or_si256(_mm256_or_si256(Equal(step, wanted), Equal(step + 4, wanted)),
                        _mm256_or_si256(Equal(step + 8, wanted), Equal(step + 12, wanted))),
        _mm256_or_si256(_mm256_or_si256(Equal(step + 16, wanted), Equal(step + 20, wanted)),
                        _mm256_or_si256(Equal(step + 24, wanted), Equal(step + 28, wanted))));
    if (_mm256_testz_si256(found, found) == 0) {
      return true;
    }
  }
  for (; count - i >= 4; i += 4) {
    const __m256i found = Equal(values + i, wanted);
    if (_mm256_testz_si256(found, found) == 0) {
      return true;
    }
  }
  return ContainsScalar(values + i, count - i, value);
}

bool HasAvx2() noexcept {
  // Also tells whether the operating system saves the 256-bit registers.
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") != 0;
}
#endif

#endif

struct Scans {
  std::array<ValueScan, 3> usable{};
  std::size_t count = 0;
  // The widest: the last one added.
  ValueScan chosen{};
};

Scans FindScans() noexcept {
  Scans scans;
  const auto add = [&scans](ValueScan scan) {
    scans.usable[scans.count++] = scan;
    scans.chosen = scan;
  };
  add({"portable", &ContainsPortable});
#if defined(__x86_64__)
  add({"sse2", &ContainsSse2});
#if defined(CRADLEBOND_AVX2_SCAN)
  if (HasAvx2()) {
    add({"avx2", &ContainsAvx2});
  }
#endif
#endif
  return scans;
}

const Scans& TheScans() noexcept {
  static const Scans scans = FindScans();
  return scans;
}

}  // namespace

bool ContainsValue(const std::uint64_t* values, std::size_t count, std::uint64_t value) noexcept {
  return TheScans().chosen.contains(values, count, value);
}

std::span<const ValueScan> UsableValueScans() noexcept {
  const Scans& scans = TheScans();
  return {scans.usable.data(), scans.count};
}

}  // namespace platform
