/*
 * Turns what a plugin passes in into checked references to the session, its objects and its
 * players. The checks build on each other: GuardedOwner calls ControllerOwner, which calls
 * ResolveObject, which calls RunningSession. A missing session or a wrong pointer ends in
 * PluginBug, while a failed player guard throws GuardedCall.
 */
#include "sandbox/host/running_session.hpp"

#include <string>

#include "sandbox/host/errors.hpp"

namespace sandbox {

Session& RunningSession(const char* caller) {
  Session* session = Session::Current();
  if (session == nullptr) {
    PluginBug(std::string(caller) + " was called while no sandbox session is running");
  }
  return *session;
}

ObjectRef ResolveObject(const void* object, const char* caller) {
  const std::optional<ObjectRef> ref = RunningSession(caller).GetWorld().Resolve(object);
  if (!ref) {
    PluginBug(std::string(caller) + " was given " +
              (object == nullptr ? std::string("a null object")
                                 : "an address that is no live game object") +
              " instead of a game object");
  }
  return *ref;
}

Player& ControllerOwner(const void* controller, const char* caller) {
  const ObjectRef ref = ResolveObject(controller, caller);
  if (ref.kind != ObjectKind::kController) {
    // Dereferenced untested, which holds because ResolveObject has just found this address in the
    // same world.
    PluginBug(std::string(caller) + " was given " +
              *RunningSession(caller).GetWorld().Describe(controller) +
              ", which is not a player controller");
  }
  return *ref.player;
}

Player& GuardedOwner(const void* controller, PlayerGuard passed, const char* caller) {
  Player& player = ControllerOwner(controller, caller);
  if (!player.HasState()) {
    throw GuardedCall(std::string(caller) + " was called for " + player.Name() +
                      ", who has no player state");
  }
  // A caller passing kHasState stops at the test above, which is how IsPlayerDead can ask about a
  // dead player.
  if (passed == PlayerGuard::kAlive && player.dead) {
    throw GuardedCall(std::string(caller) + " was called for " + player.Name() + ", who is dead");
  }
  return player;
}

}  // namespace sandbox
