#include "common/plugin_clock.hpp"

#include <atomic>
#include <chrono>

#include "host/host_clock.hpp"
#include "platform/dynamic_library.hpp"

namespace cradlebond {
namespace {

std::atomic<ArkApi::HostClock> host_clock{nullptr};

}  // namespace

void BindPluginClock() {
  // Only among the libraries already loaded: the clock is the host's, never one loaded for it.
  // The host's library outlives every load of the plugin, so the function stays callable.
  host_clock.store(reinterpret_cast<ArkApi::HostClock>(platform::FindSymbolInLoadedLibrary(
      platform::LibraryFileName(ArkApi::kStandInHostLibrary), ArkApi::kHostClockExport)));
}

std::int64_t PluginClockMicroseconds() {
  if (const ArkApi::HostClock clock = host_clock.load(std::memory_order_relaxed)) {
    return clock();
  }
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace cradlebond
