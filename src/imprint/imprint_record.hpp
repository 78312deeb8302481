#pragma once

#include <cstdint>
#include <string>

#include "host/game_objects.hpp"

namespace cradlebond {

// What let an imprint through: the tribe, group and age rules, or the admin group's members'
// exemption from one of them.
enum class AllowedBy { kTheRules, kTheAdminGroup };

// The info record of one imprint: the player's name and id, the creature's name (its kind where
// its tribe gave it none) and tribe, and whether only the admin group let it through. The names
// are the game's texts, read in place, cut and escaped as a record quotes outside text.
std::string ImprintRecord(AShooterPlayerController* controller, std::uint64_t player_id,
                          AActor* dino, std::int32_t dino_team, AllowedBy allowed);

}  // namespace cradlebond
