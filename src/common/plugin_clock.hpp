#pragma once

#include <cstdint>

namespace cradlebond {

// Finds the clock this load measures time with: the host's own where it offers one
// (host/host_clock.hpp), else the system's steady clock. Once a start, on the loading thread.
void BindPluginClock();

// Microseconds on that clock; they only go forward, from no particular start.
std::int64_t PluginClockMicroseconds();

}  // namespace cradlebond
