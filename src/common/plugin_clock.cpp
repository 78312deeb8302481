#include "common/plugin_clock.hpp"

#include <atomic>
#include <chrono>
#include <string>

#include "host/host_clock.hpp"
#include "platform/dynamic_library.hpp"

namespace cradlebond {
namespace {

std::atomic<ArkApi::HostClock> host_clock{nullptr};

}  // namespace

void BindPluginClock() {
  std::string error;
  // Only among the libraries already loaded: the clock is the host's, never one loaded for it.
  platform::LibraryHandle host =
      platform::BindLoadedLibrary(platform::LibraryFileName(ArkApi::kStandInHostLibrary), error);
  ArkApi::HostClock found = nullptr;
  if (host != nullptr) {
    // The host's library outlives every load of the plugin, so the function stays callable after
    // the counted reference is given back.
    found =
        reinterpret_cast<ArkApi::HostClock>(platform::FindSymbol(host, ArkApi::kHostClockExport));
    platform::CloseLibrary(host);
  }
  host_clock.store(found);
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
