#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/host_api.hpp"
#include "resident/resident_interface.hpp"

namespace cradlebond {

// The plugin's handle on the resident library (resident/resident_interface.hpp), once bound. It
// lies beside the plugin and is bound by that path rather than through the system's search for
// dependencies, which on some hosts does not look in a plugin's own folder. Once bound it is
// pinned, so later loads of the plugin find the same instance and its tasks stay callable.
class ResidentHandle {
 public:
  // Binds and pins it. Nothing, with the log record that says what to do in `problem`, if it
  // cannot or if it is of another interface version.
  static std::optional<ResidentHandle> Bind(std::string& problem);

  void BeginLoad() const;
  void EndLoad(bool process_ending) const;
  // A task for the host's timer that calls `target` only while this load is current.
  [[nodiscard]] std::function<void()> MakeTask(void (*target)()) const;
  // A task that refreshes the member lists with `steps`, asking the function `symbol` of the
  // permissions library `library` (a file name) while the host has it loaded.
  [[nodiscard]] std::function<void()> MakeRefreshTask(const resident::RefreshSteps& steps,
                                                      const std::string& library,
                                                      const char* symbol) const;
  // A chat callback for the host that calls `command` only while this load is current; a shutdown
  // waits for a command that is running.
  [[nodiscard]] ArkApi::ChatCommandCallback MakeChatCallback(resident::ChatCommand command) const;
  // Console and RCON callbacks, made so too.
  [[nodiscard]] ArkApi::ConsoleCommandCallback MakeConsoleCallback(
      resident::ConsoleCommand command) const;
  [[nodiscard]] ArkApi::RconCommandCallback MakeRconCallback(resident::RconCommand command) const;
  // A formatter for the host's sinks, made by the resident library, in `formatter`; left empty by
  // a resident library built for a host whose sinks hold none.
  void MakeLogFormatter(const char* pattern, std::unique_ptr<spdlog::formatter>& formatter) const;
  // The ways the host re-entered the plugin in this load not yet taken: resident::Reentry bits.
  [[nodiscard]] std::uint32_t TakeReentries() const;
  // Whether this thread is inside a task or callback, holding the load lock.
  [[nodiscard]] bool HoldsLoadLock() const;
  // The resident library's writer of the records kept by KeepRecord, a logger named
  // `logger_name` over the host's sinks (formatting with `pattern` where the logger formats).
  void MakeRecordWriter(const char* logger_name, const char* pattern) const;
  // A record made inside a hold, written by the resident library once the hold is released.
  void KeepRecord(resident::RecordLevel level, const std::string& text) const;

 private:
  explicit ResidentHandle(const resident::Interface& bound) : interface_(&bound) {}

  const resident::Interface* interface_;
};

}  // namespace cradlebond
