#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/game_objects.hpp"
#include "host/text_units.hpp"

// The simulated world. Each game object the plugin can hold is a sandbox object that derives
// from the game type it stands for, with nothing before that base, so the pointers the plugin
// holds are the sandbox objects' own addresses. The fields it reaches by name are plain members.
namespace sandbox {

class Player;

// A string field of a game object as the game lays it out (the units, their count with the
// terminating zero, the capacity), over units the sandbox owns: the plugin reads it in place and
// never frees it, so it takes no block of the game's allocator.
class GameText {
 public:
  explicit GameText(std::string_view utf8 = {});
  GameText(const GameText&) = delete;
  GameText& operator=(const GameText&) = delete;
  ~GameText() = default;

  void Set(std::string_view utf8);

 private:
  const FStringUnit* data_ = nullptr;
  std::int32_t count_ = 0;
  std::int32_t capacity_ = 0;
  FWideString units_;
};

enum class ObjectKind { kController, kCharacter, kPlayerState, kCreature, kActor, kCreatureClass };

struct ControllerObject : AShooterPlayerController {
  Player* owner = nullptr;
  std::int32_t targeting_team = 0;
  UObject* player_state = nullptr;
};

struct CharacterObject : AShooterCharacter {
  Player* owner = nullptr;
  std::int32_t targeting_team = 0;
};

struct PlayerStateObject : UObject {
  Player* owner = nullptr;
  GameText player_name;
};

struct CreatureClassObject : UClass {};

// Bits of the creature's flags word. The baby bit sits among neighbours that are always set, so
// reading the word with a wrong shift or mask gives a wrong answer.
inline constexpr std::uint32_t kBabyBitPosition = 13;
inline constexpr std::uint32_t kOtherCreatureFlags = 0x5A5A;  // bits 12 and 14 among them
static_assert((kOtherCreatureFlags >> (kBabyBitPosition - 1) & 0b111U) == 0b101U);

struct CreatureSetup {
  std::int32_t team = 1;
  bool baby = false;
};

struct Creature : APrimalDinoCharacter {
  Creature(std::string creature_name, const CreatureSetup& setup);

  [[nodiscard]] bool IsBaby() const { return ((flags >> kBabyBitPosition) & 1U) != 0; }
  void SetBaby(bool baby);

  std::string name;
  std::int32_t targeting_team;
  float imprinting_quality = 0.0F;
  std::uint32_t flags = kOtherCreatureFlags;
  // A tribe's name for it, at first its name in the world; and its kind.
  GameText tamed_name;
  GameText descriptive_name{kCreatureKind};

  static constexpr std::string_view kCreatureKind = "Dino";
};

struct PlainActor : AActor {
  PlainActor(std::string actor_name, std::int32_t team)
      : name(std::move(actor_name)), targeting_team(team) {}

  std::string name;
  std::int32_t targeting_team;
};

struct PlayerSetup {
  std::optional<std::uint64_t> id;  // default: 76561190000000000 + creation number
  std::int32_t team = 1;
  bool dead = false;
  bool has_state = true;
  bool has_character = true;
};

class Player {
 public:
  Player(std::string name, std::uint64_t id, const PlayerSetup& setup);
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] std::int32_t Team() const { return controller_.targeting_team; }
  void SetTeam(std::int32_t team);
  void SetHasState(bool has_state);
  [[nodiscard]] bool HasState() const { return controller_.player_state != nullptr; }

  std::uint64_t id;
  bool dead;
  bool has_character;
  AActor* aim = nullptr;

  [[nodiscard]] ControllerObject& Controller() { return controller_; }
  [[nodiscard]] CharacterObject& Character() { return character_; }
  [[nodiscard]] PlayerStateObject& State() { return state_; }

 private:
  std::string name_;
  ControllerObject controller_;
  CharacterObject character_;
  PlayerStateObject state_;
};

// What an address the plugin passed refers to.
struct ObjectRef {
  ObjectKind kind;
  Player* player = nullptr;      // controller, character, player state
  Creature* creature = nullptr;  // creature
  PlainActor* actor = nullptr;   // actor
};

// Entities by name (one name space for players, creatures and actors) and every live game
// object by address.
class World {
 public:
  World();

  Player& AddPlayer(const std::string& name, const PlayerSetup& setup);
  Creature& AddCreature(const std::string& name, const CreatureSetup& setup);
  PlainActor& AddActor(const std::string& name, std::int32_t team);

  // Null when no entity has the name, or it is of another kind.
  [[nodiscard]] Player* FindPlayer(const std::string& name);
  [[nodiscard]] Creature* FindCreature(const std::string& name);
  [[nodiscard]] PlainActor* FindActor(const std::string& name);
  // A creature's or actor's object, as an aim target; null when the name is neither.
  [[nodiscard]] AActor* FindTarget(const std::string& name);
  [[nodiscard]] bool HasName(const std::string& name) const;
  // The first player made, if any: the one a hint to a person names.
  [[nodiscard]] const Player* FirstPlayer() const;

  [[nodiscard]] std::optional<ObjectRef> Resolve(const void* address) const;
  // How events name an object: a player's controller by the player's name, the character
  // and state as "NAME.character" / "NAME.state", creatures and actors by name.
  [[nodiscard]] std::optional<std::string> Describe(const void* address) const;

  [[nodiscard]] CreatureClassObject* CreatureClass() { return &creature_class_; }

 private:
  void ClaimName(const std::string& name);

  std::vector<std::unique_ptr<Player>> players_;
  std::vector<std::unique_ptr<Creature>> creatures_;
  std::vector<std::unique_ptr<PlainActor>> actors_;
  std::unordered_map<std::string, ObjectRef> by_name_;
  std::unordered_map<const void*, ObjectRef> by_address_;
  CreatureClassObject creature_class_;
};

}  // namespace sandbox
