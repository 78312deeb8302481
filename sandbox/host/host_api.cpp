// The host's side of host/host_api.hpp, acting on the running session.
#include "host/host_api.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "host/host_clock.hpp"
#include "platform/host_folder.hpp"
#include "sandbox/host/event_sink.hpp"
#include "sandbox/host/running_session.hpp"
#include "sandbox/host/text.hpp"
#include "sandbox/platform/host_text.hpp"

namespace ArkApi {

ICommands& GetCommands() { return sandbox::RunningSession("ArkApi::GetCommands").Commands(); }

bool IApiUtils::IsPlayerDead(AShooterPlayerController* controller) {
  return sandbox::GuardedOwner(controller, sandbox::PlayerGuard::kHasState,
                               "ArkApi::IApiUtils::IsPlayerDead")
      .dead;
}

std::uint64_t IApiUtils::GetSteamIdFromController(AController* controller) {
  return sandbox::GuardedOwner(controller, sandbox::PlayerGuard::kAlive,
                               "ArkApi::IApiUtils::GetSteamIdFromController")
      .id;
}

namespace Tools {

// As the live host names its own folder: narrow, in the ANSI code page, no separator at the end,
// and on Windows cut to what its buffer holds, so that a plugin meets the cut name it would meet
// on a server.
std::string GetCurrentDir() {
  std::string dir = sandbox::platform::ToHostPath(
                        sandbox::RunningSession("ArkApi::Tools::GetCurrentDir").ServerDir())
                        .text;
  while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) {
    dir.pop_back();
  }
  dir.resize(std::min(dir.size(), cradlebond::platform::kLongestHostFolder));
  return dir;
}

FWideString Utf8Decode(const std::string& utf8) { return sandbox::FromUtf8(utf8); }

// The plugins this host has: the plugin it loaded, and the permissions plugin while it is there.
bool IsPluginLoaded(const std::string& plugin_name) {
  const sandbox::Session& session = sandbox::RunningSession("ArkApi::Tools::IsPluginLoaded");
  if (plugin_name == "Cradlebond") {
    return session.IsLoaded();
  }
  return plugin_name == "Permissions" &&
         session.GetPermissionsMode() != sandbox::PermissionsMode::kAbsent;
}

}  // namespace Tools

}  // namespace ArkApi

std::vector<std::shared_ptr<spdlog::sinks::sink>>& GetLogSinks() {
  // Never destroyed: loggers of plugins share the sink until they are gone themselves.
  static auto* sinks =
      new std::vector<std::shared_ptr<spdlog::sinks::sink>>{std::make_shared<sandbox::EventSink>()};
  return *sinks;
}

namespace API {

Timer::Timer() = default;
Timer::~Timer() = default;

Timer& Timer::Get() {
  static Timer timer;
  return timer;
}

namespace {

sandbox::VirtualTimer& WorkingTimer(const char* caller) {
  sandbox::Session& session = sandbox::RunningSession(caller);
  if (!session.TimerFailure().empty()) {
    throw std::runtime_error(session.TimerFailure());
  }
  return session.Timer();
}

}  // namespace

void Timer::DelayExecuteInternal(const std::function<void()>& callback, int delay_seconds) {
  WorkingTimer("API::Timer::DelayExecute").Delay(callback, delay_seconds);
}

void Timer::RecurringExecuteInternal(const std::function<void()>& callback, int execution_interval,
                                     int execution_counter, bool async) {
  WorkingTimer("API::Timer::RecurringExecute")
      .Recurring(callback, execution_interval, execution_counter, async);
}

}  // namespace API

// The stand-in's clock for the plugin (host/host_clock.hpp): the timer's, so that a script's
// wait moves what the plugin measures as it moves the timer's tasks.
extern "C" std::int64_t CradlebondStandInClockMicroseconds() {
  return sandbox::RunningSession(ArkApi::kHostClockExport).Timer().NowMicroseconds();
}
