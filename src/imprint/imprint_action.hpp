#pragma once

#include <cstdint>

#include "host/game_objects.hpp"

namespace cradlebond {

// Imprints the creature the player aims at when the tribe, group and age rules allow it, and
// answers with exactly one notification; stops silently for a player who cannot act (no player
// state, or dead).
void ImprintAimedDino(AShooterPlayerController* controller);

// How many creatures were imprinted since this load began.
std::uint64_t ImprintsSinceStart();

}  // namespace cradlebond
