// The host's side of host/game_members.hpp: game members by qualified name.
#include "host/game_members.hpp"

#include <cstdint>
#include <string>

#include "host/game_functions.hpp"
#include "sandbox/host/errors.hpp"
#include "sandbox/host/game_function_table.hpp"
#include "sandbox/host/removed_members.hpp"
#include "sandbox/host/running_session.hpp"
#include "sandbox/host/trace.hpp"

namespace {

// Points into the live object, so writes through the result change the game object itself.
// Controller and character refs both reach their object through ref.player, while creature and
// actor refs carry their own pointer. Other kinds give null, which GetAddress turns into a
// NoSuchField report.
std::int32_t* TargetingTeam(const sandbox::ObjectRef& ref) {
  switch (ref.kind) {
    case sandbox::ObjectKind::kController:
      return &ref.player->Controller().targeting_team;
    case sandbox::ObjectKind::kCharacter:
      return &ref.player->Character().targeting_team;
    case sandbox::ObjectKind::kCreature:
      return &ref.creature->targeting_team;
    case sandbox::ObjectKind::kActor:
      return &ref.actor->targeting_team;
    default:
      return nullptr;
  }
}

// A game update took the member away; the host's own uses are not the plugin's and still find it.
bool RemovedForPlugin(const std::string& name) {
  // Uses Session::Current rather than RunningSession, so that a missing session means "not
  // removed" here instead of a plugin bug.
  const sandbox::Session* session = sandbox::Session::Current();
  return session != nullptr && !sandbox::InsideUntracedScope() &&
         session->GameMembersRemoved().Contains(name);
}

// Callers must have resolved `object` first, because the description is dereferenced untested.
// Both member lookups end in this call with no return after it.
[[noreturn]] void NoSuchField(const void* object, const std::string& name) {
  sandbox::PluginBug("looked up the member \"" + name + "\" of " +
                     *sandbox::RunningSession("GetAddress").GetWorld().Describe(object) +
                     ", which has no such member");
}

unsigned long long AddressNumber(const void* address) {
  return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address));
}

}  // namespace

namespace sandbox {

std::vector<std::string> GameMemberNames() {
  std::vector<std::string> names = GameFunctionNames();
  // Fields are not in the function table. RemovedMembers accepts only names from this list, so a
  // member left out here could not be removed.
  names.insert(names.end(), {game::kPlayerStateField.name, game::kTargetingTeamField.name,
                             game::kIsBabyBitField.name});
  return names;
}

}  // namespace sandbox

void* GetAddress(const std::string& name) {
  sandbox::TraceLookup(name.c_str(), nullptr);
  // Tested before the table, which still holds a removed function. Null therefore means a removal,
  // and an unknown name ends in PluginBug.
  if (RemovedForPlugin(name)) {
    return nullptr;
  }
  void* function = sandbox::FindGameFunction(name);
  if (function == nullptr) {
    sandbox::PluginBug("GetAddress was asked for \"" + name +
                       "\", which is no game function the sandbox knows");
  }
  return function;
}

unsigned long long GetAddress(const void* base, const std::string& name) {
  // Resolving comes before the removal test, so a null or dead base is a plugin bug even when the
  // member has been removed.
  const sandbox::ObjectRef ref = sandbox::ResolveObject(base, "GetAddress");
  sandbox::TraceLookup(name.c_str(), base);
  if (RemovedForPlugin(name)) {
    return 0;
  }
  // The name alone is not enough: player_state asked of a creature fails both tests and ends in
  // NoSuchField.
  if (name == game::kPlayerStateField.name && ref.kind == sandbox::ObjectKind::kController) {
    return AddressNumber(&ref.player->Controller().player_state);
  }
  if (name == game::kTargetingTeamField.name) {
    if (std::int32_t* team = TargetingTeam(ref)) {
      return AddressNumber(team);
    }
  }
  NoSuchField(base, name);
}

BitField GetBitField(const void* base, const std::string& name) {
  const sandbox::ObjectRef ref = sandbox::ResolveObject(base, "GetBitField");
  sandbox::TraceLookup(name.c_str(), base);
  if (RemovedForPlugin(name)) {
    // The rest as for the member, so that a reader who ignores the missing word reads through it.
    return BitField{0, sandbox::kBabyBitPosition, 1, ~0ULL};
  }
  if (name == game::kIsBabyBitField.name && ref.kind == sandbox::ObjectKind::kCreature) {
    return BitField{AddressNumber(&ref.creature->flags), sandbox::kBabyBitPosition, 1, ~0ULL};
  }
  NoSuchField(base, name);
}

BitField GetBitField(void* base, const std::string& name) {
  // The cast selects the const overload; without it this function would call itself without end.
  return GetBitField(static_cast<const void*>(base), name);
}

// The game's global data by name: the sandbox's game has none that a plugin may use.
void* GetDataAddress(const std::string& name) {
  sandbox::TraceLookup(name.c_str(), nullptr);
  return nullptr;
}
