/*
 * Builds the text of an imprint's log record from the player's and creature's names, both passed
 * through one helper that bounds and quotes them.
 */
#include "imprint/imprint_record.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "config/setting_text.hpp"
#include "config/settings.hpp"
#include "host/game_functions.hpp"

namespace cradlebond {
namespace {

// A name is a few dozen characters; a longer one is the game's or a player's mistake, and
// only its start is read.
constexpr std::int32_t kReadNameUnits = 256;

std::string NameOf(const FString& name) {
  // A null pointer counts as length zero whatever the string's length says; a name of 300 units is
  // read up to 256.
  const std::int32_t length = name.GetData() == nullptr ? 0 : std::min(name.Len(), kReadNameUnits);
  return QuotedText(Utf8Of(name.GetData(), length));
}

std::string CreaturePart(AActor* dino) {
  const FString& tamed = *game::FieldOf<game::kTamedNameField>(dino);
  if (tamed.Len() > 0) {
    return NameOf(tamed);
  }
  return "an unnamed " + NameOf(*game::FieldOf<game::kDescriptiveNameField>(dino));
}

}  // namespace

std::string ImprintRecord(AShooterPlayerController* controller, std::uint64_t player_id,
                          AActor* dino, std::int32_t dino_team, AllowedBy allowed) {
  // The player state must not be null here; ImprintAimedDino returns early when it is.
  const void* state = game::ReadField<game::kPlayerStateField>(controller);
  const std::string player = NameOf(*game::FieldOf<game::kPlayerNameField>(state));
  // Empty when the rules sufficed, so the sentence then ends right after the tribe number.
  const std::string exemption =
      allowed == AllowedBy::kTheAdminGroup
          ? ", which the rules alone would refuse, as a member of the admin group " +
                QuotedAdminGroup(PluginSettings.AdminGroup)
          : std::string();
  // Names go in as arguments, so a brace in one is not parsed as a placeholder.
  return fmt::format("Imprint: {} (player id {}) imprinted {} of tribe {}{}.", player, player_id,
                     CreaturePart(dino), dino_team, exemption);
}

}  // namespace cradlebond
