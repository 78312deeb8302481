/*
 * Builds the simulated players, creatures and actors and keeps two indexes over them, one by name
 * and one by address. Adding an entity claims its name, creates it on the heap and enters it in
 * both indexes. The vectors hold owning pointers, so their growth leaves the indexed addresses
 * valid. Lookups by name hand out the entity, while Resolve and Describe go from an address back
 * to what it belongs to.
 */
#include "sandbox/host/world.hpp"

#include "sandbox/host/errors.hpp"
#include "sandbox/host/text.hpp"

namespace sandbox {
namespace {

constexpr std::uint64_t kFirstDefaultId = 76561190000000000ULL;

}  // namespace

GameText::GameText(std::string_view utf8) { Set(utf8); }

void GameText::Set(std::string_view utf8) {
  units_ = FromUtf8(utf8);
  // data_ points into units_, so it is taken anew after each assignment, which may move the
  // buffer. "Dino" gives 4 units and a count of 5 with the terminating zero; an empty text gives
  // null and 0.
  data_ = units_.empty() ? nullptr : units_.c_str();
  count_ = units_.empty() ? 0 : static_cast<std::int32_t>(units_.size() + 1);
  capacity_ = count_;
}

// tamed_name is built from the member name, not from the parameter, which has been moved from by
// then; this relies on name being declared first.
Creature::Creature(std::string creature_name, const CreatureSetup& setup)
    : name(std::move(creature_name)), targeting_team(setup.team), tamed_name(name) {
  SetBaby(setup.baby);
}

void Creature::SetBaby(bool baby) {
  // Bit 13 is 0x2000: flags of 0x5A5A become 0x7A5A for a baby and return to 0x5A5A when it is
  // cleared, the neighbours untouched.
  const std::uint32_t bit = 1U << kBabyBitPosition;
  flags = baby ? (flags | bit) : (flags & ~bit);
}

Player::Player(std::string name, std::uint64_t player_id, const PlayerSetup& setup)
    : id(player_id), dead(setup.dead), has_character(setup.has_character), name_(std::move(name)) {
  // These back pointers hold only while the player keeps its address.
  controller_.owner = this;
  character_.owner = this;
  state_.owner = this;
  state_.player_name.Set(name_);
  SetTeam(setup.team);
  SetHasState(setup.has_state);
}

// The team is stored in both objects, and Team() reads the controller's copy alone, so a change
// has to go through here to keep them equal.
void Player::SetTeam(std::int32_t team) {
  controller_.targeting_team = team;
  character_.targeting_team = team;
}

void Player::SetHasState(bool has_state) {
  // Only the controller's pointer changes. The state object itself stays, so its address still
  // resolves in the World.
  controller_.player_state = has_state ? &state_ : nullptr;
}

World::World() { by_address_[&creature_class_] = ObjectRef{ObjectKind::kCreatureClass}; }

void World::ClaimName(const std::string& name) {
  if (name.empty()) {
    throw Error("a name cannot be empty");
  }
  // `aim PLAYER nothing` must never be ambiguous.
  if (name == "nothing") {
    throw Error("\"" + name + "\" is a keyword, not a name");
  }
  if (HasName(name)) {
    throw Error("the name " + name + " is taken");
  }
}

Player& World::AddPlayer(const std::string& name, const PlayerSetup& setup) {
  ClaimName(name);
  // The default counts all players made so far, those with a given id included: the first player
  // gets 76561190000000001, and a second one gets ...002 even if the first brought its own id.
  const std::uint64_t id = setup.id.value_or(kFirstDefaultId + players_.size() + 1);
  Player& player = *players_.emplace_back(std::make_unique<Player>(name, id, setup));
  const ObjectRef ref{ObjectKind::kController, &player};
  by_name_[name] = ref;
  by_address_[&player.Controller()] = ref;
  by_address_[&player.Character()] = ObjectRef{ObjectKind::kCharacter, &player};
  by_address_[&player.State()] = ObjectRef{ObjectKind::kPlayerState, &player};
  return player;
}

Creature& World::AddCreature(const std::string& name, const CreatureSetup& setup) {
  ClaimName(name);
  Creature& creature = *creatures_.emplace_back(std::make_unique<Creature>(name, setup));
  const ObjectRef ref{ObjectKind::kCreature, nullptr, &creature};
  by_name_[name] = ref;
  by_address_[&creature] = ref;
  return creature;
}

PlainActor& World::AddActor(const std::string& name, std::int32_t team) {
  ClaimName(name);
  PlainActor& actor = *actors_.emplace_back(std::make_unique<PlainActor>(name, team));
  const ObjectRef ref{ObjectKind::kActor, nullptr, nullptr, &actor};
  by_name_[name] = ref;
  by_address_[&actor] = ref;
  return actor;
}

Player* World::FindPlayer(const std::string& name) {
  const auto found = by_name_.find(name);
  // An entry of another kind carries a null player, so the kind needs no check; the other two
  // lookups rely on the same.
  return found == by_name_.end() ? nullptr : found->second.player;
}

Creature* World::FindCreature(const std::string& name) {
  const auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second.creature;
}

PlainActor* World::FindActor(const std::string& name) {
  const auto found = by_name_.find(name);
  return found == by_name_.end() ? nullptr : found->second.actor;
}

AActor* World::FindTarget(const std::string& name) {
  if (Creature* creature = FindCreature(name)) {
    return creature;
  }
  return FindActor(name);
}

const Player* World::FirstPlayer() const {
  return players_.empty() ? nullptr : players_.front().get();
}

bool World::HasName(const std::string& name) const { return by_name_.contains(name); }

std::optional<ObjectRef> World::Resolve(const void* address) const {
  // Only an object's exact start address matches; a pointer to a field further inside it is not
  // found.
  const auto found = by_address_.find(address);
  if (found == by_address_.end()) {
    return std::nullopt;
  }
  return found->second;
}

std::optional<std::string> World::Describe(const void* address) const {
  const std::optional<ObjectRef> ref = Resolve(address);
  if (!ref) {
    return std::nullopt;
  }
  switch (ref->kind) {
    case ObjectKind::kController:
      return ref->player->Name();
    case ObjectKind::kCharacter:
      return ref->player->Name() + ".character";
    case ObjectKind::kPlayerState:
      return ref->player->Name() + ".state";
    case ObjectKind::kCreature:
      return ref->creature->name;
    case ObjectKind::kActor:
      return ref->actor->name;
    case ObjectKind::kCreatureClass:
      return "APrimalDinoCharacter class";
  }
  return std::nullopt;
}

}  // namespace sandbox
