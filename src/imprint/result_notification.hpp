#pragma once

#include <cstdint>

#include "config/settings.hpp"
#include "host/game_objects.hpp"
#include "host/linear_color.hpp"

namespace cradlebond {

// Alpha is 0 in both: the game's notification ignores it.
inline constexpr FLinearColor kSuccessColor{0.0F, 1.0F, 0.0F, 0.0F};
inline constexpr FLinearColor kFailureColor{1.0F, 0.0F, 0.0F, 0.0F};
inline constexpr float kDisplayScale = 1.4F;
inline constexpr float kDisplayTime = 10.0F;

// Shows `text` on the screen of the player who owns `controller`; nothing for a null one. The
// game is handed `text` itself.
void SendResultNotification(AShooterPlayerController* controller, FLinearColor color, float scale,
                            float display_time, FString& text);

// The plugin's answers: the notice's text in force (the file's "Messages", else the default), in
// its colour (green only for kImprinted), scale and time; for kCooldown each kSecondsMark in the
// text shows `seconds_left`.
void SendNotice(AShooterPlayerController* controller, Message message,
                std::int64_t seconds_left = 0);

// The text in force for `message`, kSecondsMark replaced by `seconds_left` for the Cooldown.
FString NoticeText(Message message, std::int64_t seconds_left = 0);

}  // namespace cradlebond
