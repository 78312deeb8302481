#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "host/host_api.hpp"
#include "host/text_units.hpp"

namespace sandbox {

// The host's registry. Each chat, console and RCON command remembers the plugin load it was
// registered in, so that a callback left behind by an unloaded plugin is recognised instead of
// called into the void. The other kinds of entry are kept as they are given: the sandbox never
// calls them.
class CommandRegistry final : public ArkApi::ICommands {
 public:
  template <class Callback>
  struct CommandEntry {
    FWideString word;
    Callback callback;
    std::uint64_t load;  // 0: registered while no plugin was loading or loaded
  };
  using Entry = CommandEntry<ArkApi::ChatCommandCallback>;
  using ConsoleEntry = CommandEntry<ArkApi::ConsoleCommandCallback>;
  using RconEntry = CommandEntry<ArkApi::RconCommandCallback>;

  CommandRegistry() = default;
  // The callbacks are not destroyed, their code may belong to a library that is gone; they stay
  // reachable until the process exits (KeepUntilExit).
  ~CommandRegistry() override;

  // Each of the three kinds of command keeps the first, ignoring this one, when the word is
  // registered already for that kind.
  void AddChatCommand(const FString& command, const ArkApi::ChatCommandCallback& callback) override;
  void AddConsoleCommand(const FString& command,
                         const ArkApi::ConsoleCommandCallback& callback) override;
  void AddRconCommand(const FString& command, const ArkApi::RconCommandCallback& callback) override;
  void AddOnTickCallback(const FString& id, const ArkApi::TickCallback& callback) override;
  void AddOnTimerCallback(const FString& id, const ArkApi::TimerCallback& callback) override;
  void AddOnChatMessageCallback(const FString& id,
                                const ArkApi::ChatMessageCallback& callback) override;
  // Each removes the first entry whose word or id has exactly these units (a chat command's word
  // in either case of its ASCII letters, as the host finds it), while the plugin that gave it is
  // still there to destroy it; false when there is none.
  bool RemoveChatCommand(const FString& command) override;
  bool RemoveConsoleCommand(const FString& command) override;
  bool RemoveRconCommand(const FString& command) override;
  bool RemoveOnTickCallback(const FString& id) override;
  bool RemoveOnTimerCallback(const FString& id) override;
  bool RemoveOnChatMessageCallback(const FString& id) override;

  // The load that registrations from now on belong to.
  void SetCurrentLoad(std::uint64_t load) { current_load_ = load; }

  // The first command of its kind, in registration order, that the line is for
  // (chat_words.hpp: its first word up to a NUL, ASCII letters compared without case).
  [[nodiscard]] const Entry* Match(std::basic_string_view<FStringUnit> message) const;
  [[nodiscard]] const ConsoleEntry* MatchConsole(std::basic_string_view<FStringUnit> line) const;
  [[nodiscard]] const RconEntry* MatchRcon(std::basic_string_view<FStringUnit> line) const;
  [[nodiscard]] const Entry* First() const;
  // How many console and RCON commands are registered now.
  [[nodiscard]] std::size_t ConsoleCount() const { return console_entries_.size(); }
  [[nodiscard]] std::size_t RconCount() const { return rcon_entries_.size(); }

  enum class OtherKind { kTick, kTimer, kChatMessage };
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

  template <class Callback>
  using Entries = std::vector<std::unique_ptr<CommandEntry<Callback>>>;

  // Entries never move: moving a callback runs its code, which may be gone.
  Entries<ArkApi::ChatCommandCallback> entries_;
  Entries<ArkApi::ConsoleCommandCallback> console_entries_;
  Entries<ArkApi::RconCommandCallback> rcon_entries_;
  std::vector<Other> others_;
  std::uint64_t current_load_ = 0;
};

}  // namespace sandbox
