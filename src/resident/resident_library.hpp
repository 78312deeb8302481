#pragma once

#include <functional>
#include <memory>
#include <string>

#include "resident/resident_interface.hpp"

namespace cradlebond {

// The plugin's side of the resident library (resident/resident_interface.hpp). It lies beside
// the plugin and is bound by that path rather than through the system's search for
// dependencies, which on some hosts does not look in a plugin's own folder. Once bound it is
// pinned, so later loads of the plugin find the same instance and its tasks stay callable.
class ResidentLibrary {
 public:
  // Binds and pins it; false, with the log record that says what to do in `problem`, if it
  // cannot or if it is of another interface version.
  static bool Bind(std::string& problem);

  static void OpenLoad();
  static void CloseLoad(bool process_ending);
  // A task for the host's timer that calls `target` only while this load is open.
  static std::function<void()> MakeTask(void (*target)());
  // A task that refreshes the member lists with `steps`, asking the function `symbol` of the
  // permissions library `library` (a file name) while the host has it loaded.
  static std::function<void()> MakeRefreshTask(const resident::RefreshSteps& steps,
                                               const std::string& library, const char* symbol);
  // A formatter for the host's sinks made by the resident library; null when it is not bound.
  static std::unique_ptr<spdlog::formatter> MakeLogFormatter(const char* pattern);
};

}  // namespace cradlebond
