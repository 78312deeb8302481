#pragma once

#include <functional>
#include <string>

namespace cradlebond {

// The plugin's side of the resident library (resident/task_gate.hpp). It lies beside the plugin
// and is bound by that path rather than through the system's search for dependencies, which
// on some hosts does not look in a plugin's own folder. Once bound it is pinned, so later loads
// of the plugin find the same instance and its tasks stay callable.
class ResidentLibrary {
 public:
  // Binds and pins it; false (with `error`) if it cannot.
  static bool Bind(std::string& error);

  static void OpenLoad();
  static void CloseLoad();
  // A task for the host's timer that calls `target` only while this load is open.
  static std::function<void()> MakeTask(void (*target)());
  // The same for a target that needs `symbol` of the library `library` (a file name): each run
  // binds it around the call and hands `target` the function, or null and why.
  static std::function<void()> MakeBindingTask(void (*target)(void* function, const char* error),
                                               const std::string& library, const char* symbol);
};

}  // namespace cradlebond
