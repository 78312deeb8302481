#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "host/host_api.hpp"
#include "host/text_units.hpp"

namespace sandbox {

// The host's registry. Each chat command remembers the plugin load it was registered in, so that
// a callback left behind by an unloaded plugin is recognised instead of called into the void.
// The other kinds of entry are kept as they are given: the sandbox never calls them.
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
  ~CommandRegistry() override;

  // Keeps the first, ignoring this one, when the word is registered already.
  void AddChatCommand(const FString& command, const ArkApi::ChatCommandCallback& callback) override;
  void AddConsoleCommand(const FString& command,
                         const ArkApi::ConsoleCommandCallback& callback) override;
  void AddRconCommand(const FString& command, const ArkApi::RconCommandCallback& callback) override;
  void AddOnTickCallback(const FString& id, const ArkApi::TickCallback& callback) override;
  void AddOnTimerCallback(const FString& id, const ArkApi::TimerCallback& callback) override;
  void AddOnChatMessageCallback(const FString& id,
                                const ArkApi::ChatMessageCallback& callback) override;
  // Each removes the entry whose word or id has exactly these units, while the plugin that gave
  // it is still there to destroy it; false when there is none.
  bool RemoveChatCommand(const FString& command) override;
  bool RemoveConsoleCommand(const FString& command) override;
  bool RemoveRconCommand(const FString& command) override;
  bool RemoveOnTickCallback(const FString& id) override;
  bool RemoveOnTimerCallback(const FString& id) override;
  bool RemoveOnChatMessageCallback(const FString& id) override;

  // The load that registrations from now on belong to.
  void SetCurrentLoad(std::uint64_t load) { current_load_ = load; }

  // The first chat command, in registration order, whose word equals the message's first word
  // (the message split on spaces, empty pieces dropped), ASCII letters compared without case.
  [[nodiscard]] const Entry* Match(std::basic_string_view<FStringUnit> message) const;
  [[nodiscard]] const Entry* First() const;

  enum class OtherKind { kConsoleCommand, kRconCommand, kTick, kTimer, kChatMessage };
  // How many entries of this kind are registered now.
  [[nodiscard]] std::size_t Count(OtherKind kind) const;

 private:
  // An entry of another kind: its word or id and a copy of the callable, never called.
  struct Other {
    OtherKind kind;
    FWideString key;
    std::shared_ptr<const void> callable;
  };

  void AddOther(OtherKind kind, const FString& key, std::shared_ptr<const void> callable);
  bool RemoveOther(OtherKind kind, const FString& key);

  // Entries never move: moving a callback runs its code, which may be gone.
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Other> others_;
  std::uint64_t current_load_ = 0;
};

}  // namespace sandbox
