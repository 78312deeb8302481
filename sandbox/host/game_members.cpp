// The host's side of host/game_members.hpp: game members by qualified name.
#include "host/game_members.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "host/game_functions.hpp"
#include "sandbox/host/errors.hpp"
#include "sandbox/host/game_function_table.hpp"
#include "sandbox/host/removed_members.hpp"
#include "sandbox/host/running_session.hpp"
#include "sandbox/host/trace.hpp"
#include "sandbox/platform/faulting_page.hpp"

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

// The real host's miss: the name is added to its table with offset 0.
void Missed(const std::string& name) {
  if (sandbox::Session* session = sandbox::Session::Current()) {
    session->GameMembersRemoved().Missed(name);
  }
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

// The host's answer for a field of no object is the field's offset, which the plugin's start
// asks only to have the name in the host's table. The sandbox's objects of different kinds hold
// a field at different offsets, so it answers the second word's, as any real field lies past
// the first, the virtual table pointer.
constexpr unsigned long long kOffsetOfNoObject = sizeof(void*);

// A field of no object is a question of the plugin's start; anywhere else it is a read through
// null that the game would crash on, which ResolveObject refuses.
bool AskedAtStart(const void* base) {
  const sandbox::Session* session = sandbox::Session::Current();
  return base == nullptr && session != nullptr && session->GameMembersRemoved().InStart();
}

constexpr std::array kFieldNames = {
    cradlebond::game::kPlayerStateField.name, cradlebond::game::kTargetingTeamField.name,
    cradlebond::game::kPlayerNameField.name, cradlebond::game::kTamedNameField.name,
    cradlebond::game::kDescriptiveNameField.name};

bool IsField(const std::string& name) {
  return std::find(kFieldNames.begin(), kFieldNames.end(), name) != kFieldNames.end();
}

// The game's string fields, where the object has them; null elsewhere.
const sandbox::GameText* TextField(const sandbox::ObjectRef& ref, const std::string& name) {
  if (name == cradlebond::game::kPlayerNameField.name &&
      ref.kind == sandbox::ObjectKind::kPlayerState) {
    return &ref.player->State().player_name;
  }
  if (ref.kind != sandbox::ObjectKind::kCreature) {
    return nullptr;
  }
  if (name == cradlebond::game::kTamedNameField.name) {
    return &ref.creature->tamed_name;
  }
  return name == cradlebond::game::kDescriptiveNameField.name ? &ref.creature->descriptive_name
                                                              : nullptr;
}

}  // namespace

namespace sandbox {

std::vector<std::string> GameMemberNames() {
  std::vector<std::string> names = GameFunctionNames();
  names.insert(names.end(), kFieldNames.begin(), kFieldNames.end());
  names.push_back(cradlebond::game::kIsBabyBitField.name);
  return names;
}

}  // namespace sandbox

void* GetAddress(const std::string& name) {
  sandbox::TraceLookup(name.c_str(), nullptr);
  void* function = RemovedForPlugin(name) ? nullptr : sandbox::FindGameFunction(name);
  if (function == nullptr) {
    Missed(name);
    return sandbox::platform::FaultingPage();
  }
  return function;
}

unsigned long long GetAddress(const void* base, const std::string& name) {
  const bool at_start = AskedAtStart(base);
  const sandbox::ObjectRef ref =
      at_start ? sandbox::ObjectRef{} : sandbox::ResolveObject(base, "GetAddress");
  sandbox::TraceLookup(name.c_str(), base);
  if (RemovedForPlugin(name) || !IsField(name)) {
    Missed(name);
    return AddressNumber(base);
  }
  if (at_start) {
    return kOffsetOfNoObject;
  }
  if (name == cradlebond::game::kPlayerStateField.name &&
      ref.kind == sandbox::ObjectKind::kController) {
    return AddressNumber(&ref.player->Controller().player_state);
  }
  if (name == cradlebond::game::kTargetingTeamField.name) {
    if (std::int32_t* team = TargetingTeam(ref)) {
      return AddressNumber(team);
    }
  }
  if (const sandbox::GameText* text = TextField(ref, name)) {
    return AddressNumber(text);
  }
  NoSuchField(base, name);
}

BitField GetBitField(const void* base, const std::string& name) {
  const bool at_start = AskedAtStart(base);
  const sandbox::ObjectRef ref =
      at_start ? sandbox::ObjectRef{} : sandbox::ResolveObject(base, "GetBitField");
  sandbox::TraceLookup(name.c_str(), base);
  const bool known = name == cradlebond::game::kIsBabyBitField.name;
  if (RemovedForPlugin(name) || !known) {
    Missed(name);
    return BitField{AddressNumber(base), 0, 0, 0};
  }
  if (at_start) {
    return BitField{kOffsetOfNoObject, sandbox::kBabyBitPosition, 1, 0};
  }
  if (ref.kind == sandbox::ObjectKind::kCreature) {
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
