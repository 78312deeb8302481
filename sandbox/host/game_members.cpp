// The host's side of host/game_members.hpp: game members by qualified name.
#include "host/game_members.hpp"

#include <cstring>
#include <string>

#include "host/game_functions.hpp"
#include "sandbox/host/errors.hpp"
#include "sandbox/host/game_function_table.hpp"
#include "sandbox/host/removed_members.hpp"
#include "sandbox/host/running_session.hpp"
#include "sandbox/host/trace.hpp"

namespace {

bool Named(const char* name, const char* expected) { return std::strcmp(name, expected) == 0; }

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
bool RemovedForPlugin(const char* name) {
  const sandbox::Session* session = sandbox::Session::Current();
  return session != nullptr && !sandbox::InsideUntracedScope() &&
         session->GameMembersRemoved().Contains(name);
}

[[noreturn]] void NoSuchField(const void* object, const char* name) {
  sandbox::PluginBug("looked up the member \"" + std::string(name) + "\" of " +
                     *sandbox::RunningSession("ArkApi::GetAddress").GetWorld().Describe(object) +
                     ", which has no such member");
}

}  // namespace

namespace sandbox {

std::vector<std::string> GameMemberNames() {
  std::vector<std::string> names = GameFunctionNames();
  names.insert(names.end(),
               {game::kPlayerStateField, game::kTargetingTeamField, game::kIsBabyBitField});
  return names;
}

}  // namespace sandbox

namespace ArkApi {

void* GetAddress(const char* name) {
  if (name == nullptr) {
    sandbox::PluginBug("ArkApi::GetAddress was given a null name");
  }
  sandbox::TraceLookup(name, nullptr);
  if (RemovedForPlugin(name)) {
    return nullptr;
  }
  void* function = sandbox::FindGameFunction(name);
  if (function == nullptr) {
    sandbox::PluginBug("ArkApi::GetAddress was asked for \"" + std::string(name) +
                       "\", which is no game function the sandbox knows");
  }
  return function;
}

void* GetAddress(const void* object, const char* name) {
  if (name == nullptr) {
    sandbox::PluginBug("ArkApi::GetAddress was given a null member name");
  }
  const sandbox::ObjectRef ref = sandbox::ResolveObject(object, "ArkApi::GetAddress");
  sandbox::TraceLookup(name, object);
  if (RemovedForPlugin(name)) {
    return nullptr;
  }
  if (Named(name, game::kPlayerStateField) && ref.kind == sandbox::ObjectKind::kController) {
    return &ref.player->Controller().player_state;
  }
  if (Named(name, game::kTargetingTeamField)) {
    if (std::int32_t* team = TargetingTeam(ref)) {
      return team;
    }
  }
  NoSuchField(object, name);
}

BitField GetBitField(const void* object, const char* name) {
  if (name == nullptr) {
    sandbox::PluginBug("ArkApi::GetBitField was given a null member name");
  }
  const sandbox::ObjectRef ref = sandbox::ResolveObject(object, "ArkApi::GetBitField");
  sandbox::TraceLookup(name, object);
  if (RemovedForPlugin(name)) {
    // The rest as for the member, so that a reader who ignores the null word reads through it.
    return BitField{nullptr, sandbox::kBabyBitPosition, 0, 1, 0};
  }
  if (Named(name, game::kIsBabyBitField) && ref.kind == sandbox::ObjectKind::kCreature) {
    // The unread parts hold values that would show if a reader took them for position or width.
    return BitField{&ref.creature->flags, sandbox::kBabyBitPosition, 0xFFFF'FFFF, 1,
                    ~std::uint64_t{0}};
  }
  NoSuchField(object, name);
}

}  // namespace ArkApi
