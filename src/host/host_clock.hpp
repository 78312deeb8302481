#pragma once

#include <cstdint>

namespace ArkApi {

// The stand-in host's clock, which its script's waits move: microseconds since its start, read
// on any thread. It is exported, by this name, from the stand-in's own library and nowhere
// else, so that what a plugin measures in time there follows the host's timer; a live host has
// no such export, and a plugin measures time with the system's steady clock.
using HostClock = std::int64_t (*)();
inline constexpr const char* kStandInHostLibrary = "ArkApi";
inline constexpr const char* kHostClockExport = "CradlebondStandInClockMicroseconds";

}  // namespace ArkApi
