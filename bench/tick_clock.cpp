/*
 * Reads both clocks around a 50 ms sleep on the first call and keeps the quotient: 150,000,000
 * ticks in 50,000,000 ns would give 0.333 ns per tick.
 */
#include "bench/tick_clock.hpp"

#include <thread>

namespace bench {

double TickNanoseconds() {
  static const double nanoseconds = [] {
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t first = Ticks();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::uint64_t last = Ticks();
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / static_cast<double>(last - first);
  }();
  return nanoseconds;
}

}  // namespace bench
