#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/fstring.hpp"
#include "host/game_objects.hpp"
#include "host/text_units.hpp"

namespace spdlog::sinks {
class sink;
}  // namespace spdlog::sinks

// What the plugin host offers its plugins. The host copies every callable it is given.
namespace ArkApi {

// The functions a plugin may export for the host to call by these names, each on the thread that
// loads or unloads the plugin and outside the system loader's lock: the start hook once the
// library is loaded, the stop hook before it is unloaded. A plugin exports those it has.
using PluginHook = void (*)();
inline constexpr const char* kPluginStartHook = "Plugin_Init";
inline constexpr const char* kPluginStopHook = "Plugin_Unload";

using ChatCommandCallback =
    std::function<void(AShooterPlayerController*, FString*, EChatSendMode::Type)>;
using ConsoleCommandCallback = std::function<void(APlayerController*, FString*, bool)>;
using RconCommandCallback = std::function<void(RCONClientConnection*, RCONPacket*, UWorld*)>;
using TickCallback = std::function<void(float)>;
using TimerCallback = std::function<void()>;
using ChatMessageCallback =
    std::function<bool(AShooterPlayerController*, FString*, EChatSendMode::Type, bool, bool)>;

// The host's registry of commands and callbacks. The plugin calls it through its virtual table,
// so the order of the functions below is the host's and must stay as it is.
class ICommands {
 public:
  ICommands(const ICommands&) = delete;
  ICommands& operator=(const ICommands&) = delete;
  virtual ~ICommands() = default;

  // The host hands a chat message to the first command whose word equals the message's first
  // word, the message read up to its first NUL and split on spaces, ignoring ASCII letter case;
  // the callback gets the whole message.
  virtual void AddChatCommand(const FString& command, const ChatCommandCallback& callback) = 0;
  virtual void AddConsoleCommand(const FString& command,
                                 const ConsoleCommandCallback& callback) = 0;
  virtual void AddRconCommand(const FString& command, const RconCommandCallback& callback) = 0;
  virtual void AddOnTickCallback(const FString& id, const TickCallback& callback) = 0;
  virtual void AddOnTimerCallback(const FString& id, const TimerCallback& callback) = 0;
  virtual void AddOnChatMessageCallback(const FString& id, const ChatMessageCallback& callback) = 0;
  // Afterwards the callback registered under this word, found ignoring ASCII letter case, is not
  // called again. False when none was.
  virtual bool RemoveChatCommand(const FString& command) = 0;
  virtual bool RemoveConsoleCommand(const FString& command) = 0;
  virtual bool RemoveRconCommand(const FString& command) = 0;
  virtual bool RemoveOnTickCallback(const FString& id) = 0;
  virtual bool RemoveOnTimerCallback(const FString& id) = 0;
  virtual bool RemoveOnChatMessageCallback(const FString& id) = 0;

 protected:
  ICommands() = default;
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
// Whether the host has loaded the plugin of this name (its folder's name under ArkApi/Plugins).
bool IsPluginLoaded(const std::string& plugin_name);
}  // namespace Tools

}  // namespace ArkApi

// The host's shared log sinks; plugin loggers write through them.
std::vector<std::shared_ptr<spdlog::sinks::sink>>& GetLogSinks();

namespace API {

// The host's timer. Only the two templates are public: they bind the callback with its arguments
// into a task and hand it to the private functions, which the host exports. Code that must stay
// callable after this library unloads binds its tasks elsewhere (the resident library).
class Timer {
 public:
  Timer(const Timer&) = delete;
  Timer(Timer&&) = delete;
  Timer& operator=(const Timer&) = delete;
  Timer& operator=(Timer&&) = delete;

  static Timer& Get();

  // Runs the callback once, `delay_seconds` from now.
  template <class Func, class... Args>
  void DelayExecute(const Func& callback, int delay_seconds, Args&&... args) {
    DelayExecuteInternal(Bound(callback, std::forward<Args>(args)...), delay_seconds);
  }
  // Runs the callback every `execution_interval` seconds, `execution_counter` times (-1: without
  // end); with `async` on a thread of its own.
  template <class Func, class... Args>
  void RecurringExecute(const Func& callback, int execution_interval, int execution_counter,
                        bool async, Args&&... args) {
    RecurringExecuteInternal(Bound(callback, std::forward<Args>(args)...), execution_interval,
                             execution_counter, async);
  }

 private:
  Timer();
  ~Timer();

  // A callback without arguments is handed over as it is: a task that was made in another
  // library keeps its code there, and the host's copy never calls into the library that
  // scheduled it.
  template <class Func, class... Args>
  static std::function<void()> Bound(const Func& callback, Args&&... args) {
    if constexpr (sizeof...(Args) == 0) {
      return callback;
    } else {
      return [callback, ... bound = std::forward<Args>(args)]() mutable {
        std::invoke(callback, bound...);
      };
    }
  }

  void DelayExecuteInternal(const std::function<void()>& callback, int delay_seconds);
  void RecurringExecuteInternal(const std::function<void()>& callback, int execution_interval,
                                int execution_counter, bool async);
};

}  // namespace API
