#include "plugin/lifecycle.hpp"

#include <exception>
#include <string>

#include "config/plugin_settings.hpp"
#include "config/read_config.hpp"
#include "host/host_api.hpp"
#include "imprint/chat_command.hpp"
#include "permissions/group_refresh.hpp"
#include "platform/library_entry.hpp"
#include "plugin/logger.hpp"
#include "plugin/resident_library.hpp"

namespace cradlebond {
namespace {

constexpr int kFirstRefreshDelaySeconds = 30;

// Whether the current attach got as far as registering the command, so that a detach after a
// failed start has nothing to undo.
bool started = false;

void ReportFailedStart(const char* reason) {
  LogError("Cradlebond did not start: cannot use the configuration file {}: {}", ConfigFilePath(),
           reason);
}

}  // namespace

void Load() {
  CreatePluginLogger();
  ReadConfig();
  ArkApi::GetCommands().RegisterChatCommand(
      PluginSettings.ImprintCommand,
      [](AShooterPlayerController* controller, FString* message, EChatSendMode::Type mode) {
        OnImprintChatCommand(controller, message, mode);
      });
}

void Unload() { ArkApi::GetCommands().UnregisterChatCommand(PluginSettings.ImprintCommand); }

// Exceptions must not leave the library entry: on Windows that is undefined behaviour inside
// the loader, elsewhere it ends the process. A bad file ends the start here instead, after one
// error record, with no command and no refresh.
bool OnLibraryAttach() {
  // The timer's tasks are made in the resident library, which must stay mapped after this
  // library unloads, for as long as the host keeps the tasks.
  std::string resident_problem;
  const bool resident_bound = ResidentLibrary::Bind(resident_problem);
  ResidentLibrary::OpenLoad();
  try {
    Load();
  } catch (const std::exception& error) {
    ReportFailedStart(error.what());
    return false;
  } catch (...) {
    ReportFailedStart("unknown exception");
    return false;
  }
  if (resident_bound) {
    API::Timer::Get().DelayExecuteInternal(ResidentLibrary::MakeTask(&StartGroupRefresh),
                                           kFirstRefreshDelaySeconds);
  } else {
    LogError("{}", resident_problem);
  }
  started = true;
  return true;
}

void OnLibraryDetach(bool process_ending) {
  // Waits for a step of a task that is running right now, never for the permissions plugin;
  // after this no task of this load acts. When the process is ending it waits for nothing.
  ResidentLibrary::CloseLoad(process_ending);
  if (process_ending) {
    // The other threads are gone, perhaps in the middle of a call that held a lock of the host
    // or of the game's allocator: nothing is asked of either, and the system takes back the
    // values' storage with the process.
    LeaveValuesToTheSystem();
    return;
  }
  if (started) {
    Unload();
    started = false;
  }
}

}  // namespace cradlebond
