#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/fstring.hpp"
#include "host/game_objects.hpp"
#include "host/text_units.hpp"

namespace spdlog::sinks {
class sink;
}  // namespace spdlog::sinks

// What the plugin host offers its plugins. The host copies every callable it is given.
namespace ArkApi {

using ChatCommandCallback =
    std::function<void(AShooterPlayerController*, FString*, EChatSendMode::Type)>;

class ICommands {
 public:
  ICommands(const ICommands&) = delete;
  ICommands& operator=(const ICommands&) = delete;

  // The host calls the callback with the whole message, command word first.
  virtual bool RegisterChatCommand(const FString& command, const ChatCommandCallback& callback) = 0;
  // Afterwards the callback registered under this word is not called again.
  virtual bool UnregisterChatCommand(const FString& command) = 0;

 protected:
  ICommands() = default;
  ~ICommands() = default;
};

ICommands& GetCommands();

class IApiUtils {
 public:
  IApiUtils(const IApiUtils&) = delete;
  IApiUtils& operator=(const IApiUtils&) = delete;

  // True when the player has no living character.
  static bool IsPlayerDead(AShooterPlayerController* controller);
  // The same ids that the permissions plugin lists group members by.
  static std::uint64_t GetSteamIdFromController(AController* controller);

 protected:
  IApiUtils() = default;
  ~IApiUtils() = default;
};

namespace Tools {
// The directory that holds the host's "ArkApi" folder, without a trailing separator.
std::string GetCurrentDir();
FWideString Utf8Decode(const std::string& utf8);
}  // namespace Tools

}  // namespace ArkApi

// The host's shared log sinks; plugin loggers write through them.
std::vector<std::shared_ptr<spdlog::sinks::sink>>& GetLogSinks();

namespace API {

class Timer {
 public:
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  static Timer& Get();
  // Runs the task once, `delay_seconds` from now.
  void DelayExecuteInternal(const std::function<void()>& task, int delay_seconds);
  // Runs the task every `interval_seconds`, `count` times (-1: without end). What `flag`
  // selects is the host's: a true flag may run the task on another thread.
  void RecurringExecuteInternal(const std::function<void()>& task, int interval_seconds, int count,
                                bool flag);

 protected:
  Timer() = default;
  ~Timer() = default;
};

}  // namespace API
