#include "imprint/result_notification.hpp"

#include <fmt/format.h>

#include <string_view>

#include "host/fstring.hpp"
#include "host/game_functions.hpp"

namespace cradlebond {

void SendResultNotification(AShooterPlayerController* controller, FLinearColor color, float scale,
                            float display_time, const char* text) {
  if (controller == nullptr) {
    return;
  }
  // Formatted into a buffer on the stack: a string on the heap would cost the game thread an
  // allocation and a release at every answer.
  fmt::memory_buffer formatted;
  fmt::format_to(fmt::appender(formatted), fmt::runtime(text));
  FString message(std::string_view(formatted.data(), formatted.size()));
  game::Call<game::kNotify>(controller, &message, color, scale, display_time, nullptr, nullptr);
}

void SendSuccess(AShooterPlayerController* controller, const char* text) {
  SendResultNotification(controller, kSuccessColor, kDisplayScale, kDisplayTime, text);
}

void SendFailure(AShooterPlayerController* controller, const char* text) {
  SendResultNotification(controller, kFailureColor, kDisplayScale, kDisplayTime, text);
}

}  // namespace cradlebond
