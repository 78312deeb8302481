#pragma once

#include <stdexcept>
#include <string>

namespace sandbox {

// A request the sandbox cannot carry out: an unknown or taken name, a bad value. The session
// stays usable.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The plugin did something the game would crash on or silently corrupt. The real server gives
// no second chance either, so the sandbox says what happened on standard error and aborts.
[[noreturn]] void PluginBug(const std::string& what);

}  // namespace sandbox
