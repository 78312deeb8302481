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

// A call that the plugin's own guards should have stopped: the player id, the character or the
// aim of a player without a player state or of a dead one, or the death of a player without a
// state. The game would answer it; this host throws into the plugin instead, so that the missing
// guard shows as the chat callback's error, which every test sees.
class GuardedCall : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The plugin did something the game would crash on or silently corrupt. The real server gives
// no second chance either, so the sandbox says what happened on standard error and aborts.
[[noreturn]] void PluginBug(const std::string& what);

}  // namespace sandbox
