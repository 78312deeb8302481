#include "imprint/imprint_action.hpp"

#include <atomic>
#include <cstdint>
#include <optional>

#include "common/logger.hpp"
#include "common/plugin_clock.hpp"
#include "config/settings.hpp"
#include "host/game_functions.hpp"
#include "host/host_api.hpp"
#include "imprint/imprint_cooldown.hpp"
#include "imprint/imprint_record.hpp"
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

// A stage's verdict: the notice of its refusal, or what let the player through.
struct Verdict {
  std::optional<Message> refusal;
  AllowedBy allowed = AllowedBy::kTheRules;
};

// What the tribe and group rules say of the player and the creature. A member of the admin group
// passes wherever either would stop them.
Verdict TribeAndGroup(std::int32_t player_team, std::int32_t dino_team, std::uint64_t player_id) {
  const bool same_tribe = dino_team == player_team;
  if (same_tribe && PassesGroupRule(player_id)) {
    return {};
  }
  if (IsAdminMember(player_id)) {
    return {std::nullopt, AllowedBy::kTheAdminGroup};
  }
  return {same_tribe ? Message::kNotInGroup : Message::kNotInTribe};
}

// The adult rule is asked before the admin list, so that an admin's imprint of an adult that
// the rules allow anyway is not told as the admin group's.
Verdict Age(std::uint64_t player_id, AActor* dino) {
  if (game::BitFieldIsSet<game::kIsBabyBitField>(dino) || PluginSettings.AllowAdultImprinting) {
    return {};
  }
  if (IsAdminMember(player_id)) {
    return {std::nullopt, AllowedBy::kTheAdminGroup};
  }
  return {Message::kNotBaby};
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
    SendNotice(controller, Message::kCooldown, *left);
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
  const std::int32_t dino_team = TeamOf(target);
  const Verdict tribe = TribeAndGroup(player_team, dino_team, player_id);
  if (tribe.refusal) {
    SendNotice(controller, *tribe.refusal);
    return;
  }
  const Verdict age = Age(player_id, target);
  if (age.refusal) {
    SendNotice(controller, *age.refusal);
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
  // After the notice: the player has the answer, and a name the game no longer has costs only
  // the record.
  if (LogsImprints(PluginSettings)) {
    const bool exempted =
        tribe.allowed == AllowedBy::kTheAdminGroup || age.allowed == AllowedBy::kTheAdminGroup;
    LogInfo("{}", ImprintRecord(controller, player_id, target, dino_team,
                                exempted ? AllowedBy::kTheAdminGroup : AllowedBy::kTheRules));
  }
}

std::uint64_t ImprintsSinceStart() { return imprints.load(std::memory_order_relaxed); }

}  // namespace cradlebond
