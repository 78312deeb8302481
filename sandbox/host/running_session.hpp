#pragma once

#include "sandbox/host/session.hpp"

namespace sandbox {

// The running session, for code the plugin calls into. `caller` names the entry point in the
// message when there is none, which only a plugin acting outside any session can cause.
Session& RunningSession(const char* caller);

// What `object` refers to, checked against the kinds the caller accepts; anything else is a
// plugin bug, reported with `caller`.
ObjectRef ResolveObject(const void* object, const char* caller);
Player& ControllerOwner(const void* controller, const char* caller);

// The guards a player passes before the plugin may ask about them, in the order it tests them.
enum class PlayerGuard { kHasState, kAlive };
// ControllerOwner, for a call the plugin may make only once the player passed `passed` and
// every guard before it; throws GuardedCall otherwise.
Player& GuardedOwner(const void* controller, PlayerGuard passed, const char* caller);

}  // namespace sandbox
