#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "host/host_api.hpp"
#include "host/text_units.hpp"

namespace sandbox {

// The host's chat commands. Each remembers the plugin load it was registered in, so that a
// callback left behind by an unloaded plugin is recognised instead of called into the void.
class CommandRegistry final : public ArkApi::ICommands {
 public:
  struct Entry {
    FWideString word;
    ArkApi::ChatCommandCallback callback;
    std::uint64_t load;  // 0: registered while no plugin was loading or loaded
  };

  CommandRegistry() = default;
  // The callbacks are not destroyed, their code may belong to a library that is gone; they stay
  // reachable until the process exits (KeepUntilExit).
  ~CommandRegistry();

  // False, keeping the first, when the word is registered already.
  bool RegisterChatCommand(const FString& command,
                           const ArkApi::ChatCommandCallback& callback) override;
  // Removes the entry whose word has exactly these units; false when there is none.
  bool UnregisterChatCommand(const FString& command) override;

  // The load that registrations from now on belong to.
  void SetCurrentLoad(std::uint64_t load) { current_load_ = load; }

  // The first entry, in registration order, whose word the message starts with after its
  // leading spaces, ASCII letters compared without case. An empty word matches every message.
  [[nodiscard]] const Entry* Match(std::basic_string_view<FStringUnit> message) const;
  [[nodiscard]] const Entry* First() const;

 private:
  // Entries never move: moving a callback runs its code, which may be gone.
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t current_load_ = 0;
};

}  // namespace sandbox
