#include "imprint/result_notification.hpp"

#include "host/fstring.hpp"
#include "host/game_functions.hpp"

namespace cradlebond {

void SendResultNotification(AShooterPlayerController* controller, FLinearColor color, float scale,
                            float display_time, const char* text) {
  if (controller == nullptr) {
    return;
  }
  // Shown as it is: a text is never a format string, so a brace in it reaches the screen rather
  // than throwing on the game thread.
  FString message(text);
  game::Call<game::kNotify>(controller, &message, color, scale, display_time, nullptr, nullptr);
}

void SendSuccess(AShooterPlayerController* controller, const char* text) {
  SendResultNotification(controller, kSuccessColor, kDisplayScale, kDisplayTime, text);
}

void SendFailure(AShooterPlayerController* controller, const char* text) {
  SendResultNotification(controller, kFailureColor, kDisplayScale, kDisplayTime, text);
}

}  // namespace cradlebond
