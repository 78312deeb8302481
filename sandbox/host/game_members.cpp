// The host's side of host/game_members.hpp: game members by qualified name.
#include "host/game_members.hpp"

#include <cstring>
#include <string>

#include "host/game_functions.hpp"
#include "sandbox/host/errors.hpp"
#include "sandbox/host/game_function_table.hpp"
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

[[noreturn]] void NoSuchField(const void* object, const char* name) {
  sandbox::PluginBug("looked up the member \"" + std::string(name) + "\" of " +
                     *sandbox::RunningSession("ArkApi::GetAddress").GetWorld().Describe(object) +
                     ", which has no such member");
}

}  // namespace

namespace ArkApi {

void* GetAddress(const char* name) {
  if (name == nullptr) {
    sandbox::PluginBug("ArkApi::GetAddress was given a null name");
  }
  sandbox::TraceLookup(name, nullptr);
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
  if (Named(name, game::kIsBabyBitField) && ref.kind == sandbox::ObjectKind::kCreature) {
    // The unread parts hold values that would show if a reader took them for position or width.
    return BitField{&ref.creature->flags, sandbox::kBabyBitPosition, 0xFFFF'FFFF, 1,
                    ~std::uint64_t{0}};
  }
  NoSuchField(object, name);
}

}  // namespace ArkApi
