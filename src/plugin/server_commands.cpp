#include "plugin/server_commands.hpp"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <exception>
#include <string>

#include "common/logger.hpp"
#include "config/setting_text.hpp"
#include "config/settings.hpp"
#include "host/game_functions.hpp"
#include "host/host_api.hpp"
#include "imprint/imprint_action.hpp"
#include "permissions/member_lists.hpp"
#include "permissions/refresh_reports.hpp"
#include "permissions/start_record.hpp"
#include "plugin/lifecycle.hpp"
#include "plugin/missing_member_report.hpp"

namespace cradlebond {
namespace {

// The type of an RCON packet that answers a command.
constexpr std::int32_t kRconResponseType = 0;

std::atomic<ConfigFileState> config_state{ConfigFileState::kAbsent};
std::atomic<std::int64_t> config_read_at{0};
std::atomic<bool> lists_refreshed{false};
bool commands_registered = false;

std::int64_t NowSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Time(std::int64_t seconds) {
  const auto time = static_cast<std::time_t>(seconds);
  return fmt::format("{:%Y-%m-%d %H:%M:%S} UTC", fmt::gmtime(time));
}

std::string FilePart() {
  const char* what = config_state.load() == ConfigFileState::kRead ? "read" : "looked for";
  return fmt::format("Configuration file {} {} at {}.", ConfigFilePath(), what,
                     Time(config_read_at.load()));
}

std::string MembersPart() {
  const MemberCounts counts = CountMembers();
  return fmt::format("Members: {} in the admin group {}, {} in the group {}.", counts.admins,
                     QuotedAdminGroup(PluginSettings.AdminGroup), counts.allowed,
                     QuotedSettingText(PluginSettings.AllowedGroup));
}

std::string RefreshPart() {
  const LastRefresh last = LastRefreshEnded();
  switch (last.outcome) {
    case RefreshOutcome::kNone:
      return "No group refresh has ended yet.";
    case RefreshOutcome::kWorked:
      return "The last group refresh worked, at " + Time(last.at_seconds) + ".";
    case RefreshOutcome::kFailed:
      return "The last group refresh failed, at " + Time(last.at_seconds) +
             " (its warning says why).";
  }
  return {};
}

std::string StatusText() {
  return fmt::format(
      "{} {} {} {} Imprints since the start: {}.",
      SettingsInForce(PluginSettings,
                      lists_refreshed.load() ? GroupLists::kRefreshed : GroupLists::kNeverFetched),
      FilePart(), MembersPart(), RefreshPart(), ImprintsSinceStart());
}

void CommandFailed(const std::exception& error) {
  if (const auto* missing = dynamic_cast<const game::MissingMember*>(&error)) {
    ReportMissingMember(missing->Name());
    return;
  }
  LogError("A console or RCON command of Cradlebond failed: {}", error.what());
}

// The console's answer is an info record; nothing may reach the host.
template <std::string (*answer)()>
void ConsoleAnswer(APlayerController* /*controller*/, FString* /*line*/, bool /*write_to_log*/) {
  try {
    LogInfo("{}", answer());
  } catch (const std::exception& error) {
    CommandFailed(error);
  } catch (...) {
    // Logging itself failed; nothing is left to tell.
  }
}

// The RCON client's answer is a packet of the request's id.
template <std::string (*answer)()>
void RconAnswer(RCONClientConnection* connection, RCONPacket* packet, UWorld* /*world*/) {
  try {
    FString text = FString::FromUnits(ArkApi::Tools::Utf8Decode(answer()));
    game::Call<game::kRconSendMessage>(connection, packet->Id, kRconResponseType, &text);
  } catch (const std::exception& error) {
    CommandFailed(error);
  } catch (...) {
    // As above.
  }
}

struct ServerCommand {
  const char* word;
  resident::ConsoleCommand console;
  resident::RconCommand rcon;
};

template <std::string (*answer)()>
constexpr ServerCommand Answering(const char* word) {
  return {word, &ConsoleAnswer<answer>, &RconAnswer<answer>};
}

// Every console and RCON command, in one place.
constexpr std::array<ServerCommand, 2> kServerCommands{{
    Answering<&StatusText>("cradlebond.status"),
    Answering<&Reload>("cradlebond.reload"),
}};

}  // namespace

void NoteConfigRead(ConfigFileState state) {
  config_state.store(state);
  config_read_at.store(NowSeconds());
}

void RegisterServerCommands(const ResidentHandle* resident) {
  lists_refreshed.store(resident != nullptr);
  ArkApi::ICommands& commands = ArkApi::GetCommands();
  for (const ServerCommand& command : kServerCommands) {
    const FString word(command.word);
    commands.AddConsoleCommand(word, resident != nullptr
                                         ? resident->MakeConsoleCallback(command.console)
                                         : ArkApi::ConsoleCommandCallback(command.console));
    commands.AddRconCommand(word, resident != nullptr ? resident->MakeRconCallback(command.rcon)
                                                      : ArkApi::RconCommandCallback(command.rcon));
  }
  commands_registered = true;
}

void RemoveServerCommands() {
  if (!commands_registered) {
    return;
  }
  commands_registered = false;
  ArkApi::ICommands& commands = ArkApi::GetCommands();
  for (const ServerCommand& command : kServerCommands) {
    const FString word(command.word);
    commands.RemoveConsoleCommand(word);
    commands.RemoveRconCommand(word);
  }
}

}  // namespace cradlebond
