#include "imprint/imprint_action.hpp"

#include <atomic>
#include <cstdint>
#include <optional>

#include "common/plugin_clock.hpp"
#include "config/settings.hpp"
#include "host/game_functions.hpp"
#include "host/host_api.hpp"
#include "imprint/imprint_cooldown.hpp"
#include "imprint/result_notification.hpp"
#include "permissions/member_lists.hpp"

namespace cradlebond {
namespace {

// The aim query's arguments after the character: trace channel, no component out, no distance
// or radius override, no body index or hit result out, none of the forcing flags.
constexpr std::int32_t kAimTraceChannel = 6;
constexpr float kFullImprintingQuality = 1.0F;

AActor* AimedActor(AShooterCharacter* character) {
  return game::Call<game::kGetAimedActor>(character, kAimTraceChannel, nullptr, 0.0F, 0.0F, nullptr,
                                          nullptr, false, false, false);
}

bool IsCreature(AActor* target) {
  UClass* creature_class = game::Call<game::kDinoStaticClass>();
  return game::Call<game::kIsA>(target, creature_class);
}

std::int32_t TeamOf(const void* actor) { return game::ReadField<game::kTargetingTeamField>(actor); }

// What the tribe and group rules say of the player and the creature. A member of the admin group
// passes wherever either would stop them.
std::optional<Message> TribeAndGroupRefusal(std::int32_t player_team, std::uint64_t player_id,
                                            AActor* dino) {
  const bool same_tribe = TeamOf(dino) == player_team;
  if (same_tribe && PassesGroupRule(player_id)) {
    return std::nullopt;
  }
  if (IsAdminMember(player_id)) {
    return std::nullopt;
  }
  return same_tribe ? Message::kNotInGroup : Message::kNotInTribe;
}

bool PassesAge(std::uint64_t player_id, AActor* dino) {
  if (game::BitFieldIsSet<game::kIsBabyBitField>(dino)) {
    return true;
  }
  return IsAdminMember(player_id) || PluginSettings.AllowAdultImprinting;
}

// Counted for the status command; a library load begins at zero.
std::atomic<std::uint64_t> imprints{0};

// Only the game thread imprints. Dropped with the library at the unload.
ImprintCooldown cooldown;

// Whether the player's cooldown stops this imprint, which it then answers; `now` is set when a
// cooldown is in force, for the imprint that follows.
bool WaitsForCooldown(AShooterPlayerController* controller, std::uint64_t player_id,
                      std::optional<std::int64_t>& now) {
  const std::int32_t seconds = CooldownSeconds(PluginSettings);
  if (seconds <= 0) {
    return false;
  }
  now = PluginClockMicroseconds();
  const std::optional<std::int64_t> left = cooldown.SecondsLeft(player_id, seconds, *now);
  if (left) {
    SendCooldownNotice(controller, *left);
  }
  return left.has_value();
}

}  // namespace

void ImprintAimedDino(AShooterPlayerController* controller) {
  if (controller == nullptr || game::ReadField<game::kPlayerStateField>(controller) == nullptr ||
      ArkApi::IApiUtils::IsPlayerDead(controller)) {
    return;
  }
  const std::uint64_t player_id = ArkApi::IApiUtils::GetSteamIdFromController(controller);
  const std::int32_t player_team = TeamOf(controller);
  AShooterCharacter* character = game::Call<game::kGetPlayerCharacter>(controller);
  // A player with no character aims at nothing.
  AActor* target = character != nullptr ? AimedActor(character) : nullptr;
  if (target == nullptr || !IsCreature(target)) {
    SendNotice(controller, Message::kInvalidTarget);
    return;
  }
  if (const std::optional<Message> refusal = TribeAndGroupRefusal(player_team, player_id, target)) {
    SendNotice(controller, *refusal);
    return;
  }
  if (!PassesAge(player_id, target)) {
    SendNotice(controller, Message::kNotBaby);
    return;
  }
  // After every rule, so that only an imprint starts a cooldown and a refusal never waits.
  std::optional<std::int64_t> now;
  if (WaitsForCooldown(controller, player_id, now)) {
    return;
  }
  game::Call<game::kUpdateImprintingQuality>(static_cast<APrimalDinoCharacter*>(target),
                                             kFullImprintingQuality);
  if (now) {
    cooldown.Imprinted(player_id, *now);
  }
  imprints.fetch_add(1, std::memory_order_relaxed);
  SendNotice(controller, Message::kImprinted);
}

std::uint64_t ImprintsSinceStart() { return imprints.load(std::memory_order_relaxed); }

}  // namespace cradlebond
