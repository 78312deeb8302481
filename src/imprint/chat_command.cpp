#include "imprint/chat_command.hpp"

#include "config/settings.hpp"
#include "host/fmemory.hpp"
#include "imprint/imprint_action.hpp"
#include "imprint/message_pieces.hpp"
#include "imprint/result_notification.hpp"

namespace cradlebond {

void OnImprintChatCommand(AShooterPlayerController* controller, FString* message,
                          std::int32_t /*send_mode*/) {
  // The command allocates on its way; without the game's Free nothing it took could be given
  // back, so it ends before the first block.
  FMemory::RequireFree();
  const TArray<FString> pieces = FirstPieceOf(message);
  if (pieces.Num() > 0 && SameText(pieces[0], PluginSettings.ImprintCommand)) {
    ImprintAimedDino(controller);
  } else {
    SendNotice(controller, Message::kInvalidCommand);
  }
}

}  // namespace cradlebond
