#pragma once

#include <chrono>
#include <cstdint>

#if defined(__x86_64__)
#include <x86intrin.h>
#endif

namespace bench {

// A clock cheap enough to time one membership test (a few nanoseconds to read, where
// steady_clock takes twenty), in ticks that TickNanoseconds converts.
inline std::uint64_t Ticks() {
#if defined(__x86_64__)
  return __rdtsc();
#else
  return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
}

// Nanoseconds per tick, measured once against steady_clock.
double TickNanoseconds();

}  // namespace bench
