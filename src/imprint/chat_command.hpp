#pragma once

#include <cstdint>

#include "host/fstring.hpp"
#include "host/game_objects.hpp"

namespace cradlebond {

// The chat command's callback: runs the imprint action when the message's first word is the
// configured command word exactly, and answers "Invalid chat command!" otherwise. The send mode
// is not used. A game member the host cannot find ends the command where it is needed, with
// game::MissingMember, after every block taken has been given back.
void OnImprintChatCommand(AShooterPlayerController* controller, FString* message,
                          std::int32_t send_mode);

}  // namespace cradlebond
