#include "imprint/result_notification.hpp"

#include <optional>
#include <string>
#include <string_view>

#include "host/fstring.hpp"
#include "host/game_functions.hpp"
#include "host/text_units.hpp"

namespace cradlebond {
namespace {

FWideString UnitsOf(const FString& text) {
  return text.Count() == 0 ? FWideString() : FWideString(text.GetData(), text.Len());
}

FWideString UnitsOf(std::string_view ascii) { return {ascii.begin(), ascii.end()}; }

FString WithSeconds(FWideString text, std::int64_t seconds_left) {
  const FWideString mark = UnitsOf(kSecondsMark);
  const FWideString seconds = UnitsOf(std::to_string(seconds_left));
  for (std::size_t at = text.find(mark); at != FWideString::npos;
       at = text.find(mark, at + seconds.size())) {
    text.replace(at, mark.size(), seconds);
  }
  return FString::FromUnits(text);
}

}  // namespace

void SendResultNotification(AShooterPlayerController* controller, FLinearColor color, float scale,
                            float display_time, FString& text) {
  if (controller == nullptr) {
    return;
  }
  game::Call<game::kNotify>(controller, &text, color, scale, display_time, nullptr, nullptr);
}

FString NoticeText(Message message, std::int64_t seconds_left) {
  const std::optional<FString>& own = PluginSettings.Messages[static_cast<std::size_t>(message)];
  if (message == Message::kCooldown) {
    return WithSeconds(own ? UnitsOf(*own) : UnitsOf(DefaultText(message)), seconds_left);
  }
  // Shown as it is: a text is never a format string, so a brace in it reaches the screen rather
  // than throwing on the game thread. The game is handed a string of its own, as it always was.
  return own ? FString(*own) : FString(DefaultText(message));
}

void SendNotice(AShooterPlayerController* controller, Message message, std::int64_t seconds_left) {
  if (controller == nullptr) {
    return;
  }
  FString text = NoticeText(message, seconds_left);
  SendResultNotification(controller, message == Message::kImprinted ? kSuccessColor : kFailureColor,
                         kDisplayScale, kDisplayTime, text);
}

}  // namespace cradlebond
