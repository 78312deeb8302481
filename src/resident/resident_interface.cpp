#include "resident/resident_interface.hpp"

#include "host/game_members.hpp"
#include "resident/kept_records.hpp"
#include "resident/load_lock.hpp"
#include "resident/log_formatter.hpp"
#include "resident/record_writer.hpp"
#include "resident/refresh_task.hpp"

namespace cradlebond::resident {
namespace {

// This library gives the permissions plugin's answers back through the game's allocator, so it
// needs the host's answer for a function it does not hold as much as the plugin does; a load
// begins on the loading thread, before any of its tasks exists.
void BeginLoadAskingTheHost() {
  cradlebond::game::AskMissingFunctionAnswer();
  BeginLoad();
}

void MakeTask(void (*target)(), std::function<void()>* task) {
  // Read without the load lock: a task that is entering the plugin may itself make tasks.
  const std::uint64_t load = CurrentLoad();
  *task = [target, load] { RunIfCurrent(load, target); };
}

void MakeChatCallback(ChatCommand command, ArkApi::ChatCommandCallback* callback) {
  const std::uint64_t load = CurrentLoad();
  *callback = [command, load](AShooterPlayerController* controller, FString* message,
                              EChatSendMode::Type mode) {
    RunIfCurrent(load, [&] { command(controller, message, mode); });
  };
}

void MakeConsoleCallback(ConsoleCommand command, ArkApi::ConsoleCommandCallback* callback) {
  const std::uint64_t load = CurrentLoad();
  *callback = [command, load](APlayerController* controller, FString* line, bool write_to_log) {
    RunIfCurrent(load, [&] { command(controller, line, write_to_log); });
  };
}

void MakeRconCallback(RconCommand command, ArkApi::RconCommandCallback* callback) {
  const std::uint64_t load = CurrentLoad();
  *callback = [command, load](RCONClientConnection* connection, RCONPacket* packet, UWorld* world) {
    RunIfCurrent(load, [&] { command(connection, packet, world); });
  };
}

}  // namespace
}  // namespace cradlebond::resident

extern "C" const cradlebond::resident::Interface* CradlebondResidentInterface() {
  static const cradlebond::resident::Interface table{
      cradlebond::resident::kInterfaceVersion, &cradlebond::resident::BeginLoadAskingTheHost,
      &cradlebond::resident::EndLoad,          &cradlebond::resident::MakeTask,
      &cradlebond::resident::MakeRefreshTask,  &cradlebond::resident::MakeChatCallback,
      &cradlebond::resident::MakeLogFormatter, &cradlebond::resident::TakeReentries,
      &cradlebond::resident::HoldsLoadLock,    &cradlebond::resident::MakeRecordWriter,
      &cradlebond::resident::KeepRecord,       &cradlebond::resident::MakeConsoleCallback,
      &cradlebond::resident::MakeRconCallback};
  return &table;
}
