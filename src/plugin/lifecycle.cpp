#include "plugin/lifecycle.hpp"

#include <exception>
#include <optional>
#include <string>

#include "common/logger.hpp"
#include "common/plugin_clock.hpp"
#include "config/read_config.hpp"
#include "config/settings.hpp"
#include "host/fmemory.hpp"
#include "host/game_functions.hpp"
#include "host/host_api.hpp"
#include "imprint/chat_command.hpp"
#include "imprint/message_pieces.hpp"
#include "permissions/group_refresh.hpp"
#include "permissions/refresh_timing.hpp"
#include "permissions/start_record.hpp"
#include "plugin/missing_member_report.hpp"
#include "plugin/process_values.hpp"
#include "plugin/reentry_report.hpp"
#include "plugin/server_commands.hpp"
#include "resident/resident_handle.hpp"

namespace cradlebond {
namespace {

// Whether this load registered the chat command, which it does not for an empty command word,
// nor when the start failed before; only a registered command is removed.
bool command_registered = false;

// Bound at attach, before any task or callback exists; nothing when it could not be bound.
std::optional<ResidentHandle> resident_library;

// Whether this load has ended, at the host's stop hook or at the detach; both run on the thread
// that unloads, one after the other.
bool load_ended = false;

void ReportHostReentries() {
  if (resident_library) {
    ReportReentries(resident_library->TakeReentries());
  }
}

// A game member that the host cannot find ends the command; it must not reach the host.
void OnChatCommand(AShooterPlayerController* controller, FString* message,
                   EChatSendMode::Type mode) {
  try {
    OnImprintChatCommand(controller, message, mode);
  } catch (const game::MissingMember& missing) {
    ReportMissingMember(missing.Name());
  }
}

// A start that fails after the command was registered leaves no command behind: the host would
// otherwise call into a library that it is about to unload.
bool FailStart(const char* reason) {
  try {
    Unload();
  } catch (...) {
    // The host's registry failed too; the record below is what can still be done.
  }
  LogError("Cradlebond did not start: {}", reason);
  return false;
}

void StartRefresh() { StartGroupRefresh(*resident_library); }

// The host may keep its copy of the callback past the unload, destroy it later or call it on
// another thread while the plugin unloads: made by the resident library, it stays callable and
// enters the plugin only while this load is current. Without that library the plugin's own
// function is all there is.
ArkApi::ChatCommandCallback ChatCallback() {
  if (resident_library) {
    return resident_library->MakeChatCallback(&OnChatCommand);
  }
  return &OnChatCommand;
}

void Log(const ConfigRecord& record) {
  if (record.level == RecordLevel::kError) {
    LogError("{}", record.text);
  } else {
    LogWarning("{}", record.text);
  }
}

}  // namespace

bool Load() {
  game::AskEveryGameMember();
  BindPluginClock();
  CreatePluginLogger(resident_library ? &*resident_library : nullptr);
  // The settings are the start's first blocks of the game's allocator: without its Free they
  // could never be given back, and every load would leave them behind.
  FMemory::RequireFree();
  const ConfigStart config = ReadConfig();
  NoteConfigRead(config.read.state);
  if (config.record) {
    Log(*config.record);
  }
  for (const ValueWarning& warning : config.value_warnings) {
    LogWarning("{}", warning.text);
  }
  if (config.failure) {
    return false;
  }
  // No message's first word is empty: an empty word would be a command no one can type.
  if (PluginSettings.ImprintCommand.Count() != 0) {
    ArkApi::GetCommands().AddChatCommand(PluginSettings.ImprintCommand, ChatCallback());
    command_registered = true;
  }
  RegisterServerCommands(resident_library ? &*resident_library : nullptr);
  return true;
}

std::string Reload() {
  Settings fresh;
  nlohmann::json document;
  const ConfigStart config = ReadConfigForStart(ConfigFilePath(), fresh, document);
  if (config.failure) {
    return "The configuration was not reloaded; the running settings stay. " +
           (config.record ? config.record->text : std::string());
  }
  const bool word_changed = !SameText(fresh.ImprintCommand, PluginSettings.ImprintCommand);
  if (word_changed && command_registered) {
    command_registered = false;
    ArkApi::GetCommands().RemoveChatCommand(PluginSettings.ImprintCommand);
  }
  ReplacePluginSettings(std::move(fresh));
  NoteConfigRead(config.read.state);
  if (!command_registered && PluginSettings.ImprintCommand.Count() != 0) {
    ArkApi::GetCommands().AddChatCommand(PluginSettings.ImprintCommand, ChatCallback());
    command_registered = true;
  }
  if (resident_library) {
    RefreshGroupsNow(*resident_library);
  }
  std::string answer =
      "The configuration was reloaded. " +
      SettingsInForce(PluginSettings,
                      resident_library ? GroupLists::kRefreshed : GroupLists::kNeverFetched);
  if (config.record) {
    answer += " " + config.record->text;
  }
  for (const ValueWarning& warning : config.value_warnings) {
    answer += " " + warning.text;
  }
  return answer;
}

void Unload() {
  RemoveServerCommands();
  if (command_registered) {
    command_registered = false;
    ArkApi::GetCommands().RemoveChatCommand(PluginSettings.ImprintCommand);
  }
}

// Exceptions must not leave the library entry: on Windows that is undefined behaviour inside
// the loader, elsewhere it ends the process. A failed start ends here instead, after one error
// record, with no command and no refresh.
bool OnLibraryAttach() {
  load_ended = false;
  // The timer's tasks and the chat callback are made in the resident library, which must stay
  // mapped after this library unloads, for as long as the host keeps them.
  std::string resident_problem;
  resident_library = ResidentHandle::Bind(resident_problem);
  if (resident_library) {
    resident_library->BeginLoad();
  }
  try {
    if (!Load()) {
      return false;
    }
    if (resident_library) {
      API::Timer::Get().DelayExecute(resident_library->MakeTask(&StartRefresh),
                                     kFirstRefreshDelaySeconds);
    } else {
      LogError("{}", resident_problem);
    }
    // Last, so that it says what this load runs with: a start that ends early writes its error
    // instead.
    LogInfo("{}", SettingsInForce(PluginSettings, resident_library ? GroupLists::kRefreshed
                                                                   : GroupLists::kNeverFetched));
  } catch (const std::exception& error) {
    return FailStart(error.what());
  } catch (...) {
    return FailStart("unknown exception");
  }
  return true;
}

void OnHostStop() {
  if (load_ended) {
    return;
  }
  load_ended = true;
  // Waits for a step of a task or a chat command that is running right now, never for the
  // permissions plugin; after this no task or callback of this load acts.
  if (resident_library) {
    resident_library->EndLoad(false);
  }
  // Still this load's logger: what the host did in the load, an unload from inside a call
  // included, is said before the command goes.
  ReportHostReentries();
  Unload();
}

void OnLibraryDetach(bool process_ending) {
  if (!process_ending) {
    OnHostStop();
    return;
  }
  // The other threads are gone, perhaps in the middle of a call that held a lock of the host or
  // of the game's allocator: the load ends without waiting, nothing is asked of either, and the
  // system takes back the values' storage with the process.
  if (resident_library) {
    resident_library->EndLoad(true);
  }
  LeakValuesAtProcessExit();
}

}  // namespace cradlebond
