#pragma once

#include "host/game_objects.hpp"
#include "host/linear_color.hpp"

namespace cradlebond {

// Alpha is 0 in both: the game's notification ignores it.
inline constexpr FLinearColor kSuccessColor{0.0F, 1.0F, 0.0F, 0.0F};
inline constexpr FLinearColor kFailureColor{1.0F, 0.0F, 0.0F, 0.0F};
inline constexpr float kDisplayScale = 1.4F;
inline constexpr float kDisplayTime = 10.0F;

inline constexpr const char* kImprintedText = "Dino Max Imprinted!";
inline constexpr const char* kNotBabyText = "Dino is not a baby!";
inline constexpr const char* kNotInTribeText = "Dino is not in your tribe!";
inline constexpr const char* kInvalidTargetText = "Invalid target!";
inline constexpr const char* kInvalidCommandText = "Invalid chat command!";

// Shows `text` on the screen of the player who owns `controller`; nothing for a null one.
void SendResultNotification(AShooterPlayerController* controller, FLinearColor color, float scale,
                            float display_time, const char* text);

// The plugin's answers: one of the texts above, in its colour, scale and time.
void SendSuccess(AShooterPlayerController* controller, const char* text);
void SendFailure(AShooterPlayerController* controller, const char* text);

}  // namespace cradlebond
