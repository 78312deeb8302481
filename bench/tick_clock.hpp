#pragma once

#include <chrono>
#include <cstdint>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace bench {

// A clock cheap enough to time one membership test (a few nanoseconds to read, where
// steady_clock takes twenty), in ticks that TickNanoseconds converts. The processor may run the
// time-stamp read before the loads in front of it have finished, and a search whose branches it
// predicts issues all of its loads at once: each read waits for what comes before it and holds
// back what follows, so that a test from memory is timed whole.
inline std::uint64_t Ticks() {
#if defined(__x86_64__)
  _mm_lfence();
  const std::uint64_t ticks = __rdtsc();
  _mm_lfence();
  return ticks;
#else
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

// Nanoseconds per tick, measured once against steady_clock.
double TickNanoseconds();

}  // namespace bench
