#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "host/fstring.hpp"
#include "host/host_api.hpp"
#include "host/tarray.hpp"
#include "resident/record_level.hpp"

namespace spdlog {
class formatter;
}  // namespace spdlog

// What the plugin and its resident library exchange.
//
// The host's timer keeps every task it is given for as long as the host runs and offers no way
// to withdraw one, but the plugin library may be unloaded and loaded again meanwhile. A task
// whose code lived in the plugin would then call into unloaded memory, and one from an earlier
// load would act on the values of a later one. The host's log sinks likewise keep the formatter
// that the plugin's logger gives them. So these are made in a small library that the plugin
// binds and pins: their code stays mapped for the life of the process. The chat command's callback
// is made there too, since the host keeps its copy as long as it likes and may destroy it, or call
// it on another thread, while the plugin unloads. Each task and callback remembers the load it
// was made for and enters the plugin only while that load is current.
//
// The plugin binds the library by its path beside the plugin at attach, not as a link
// dependency (a host need not search a plugin's folder), pins it, and holds it as a
// ResidentHandle, empty where it could not be bound; without it the plugin registers its own
// function as the chat callback and schedules no refresh, since nothing could make a refresh
// safe against an unload. Being pinned, the resident library outlives updates of the plugin's
// files: a server that loads an updated plugin still holds the resident library it loaded
// first. The plugin reads `version` before anything else and uses the rest only when it is the
// version it was built with; every change to what follows it is a new version.
//
// A task or callback holds the load lock, shared, while it is inside the plugin; the detach
// ends the load first, waiting for what is running, so that what the host keeps after an unload
// does nothing, also after a later load. The refresh's calls are this library's
// (refresh_task.cpp): it binds the permissions library only while the host has it loaded (a
// counted reference, released after the refresh), calls it without the load lock, and enters
// the plugin only for RefreshSteps; an answer that comes after the load ended is freed here,
// through the host's allocator. A record the plugin makes inside a hold is kept here and written
// once the hold is released (keep_record). The docs point here rather than tell this again.
namespace cradlebond::resident {

inline constexpr std::uint32_t kInterfaceVersion = 7;

// Why a refresh ended early, for RefreshSteps::failed.
enum class RefreshFailure : std::int32_t {
  kCannotBind = 1,    // the permissions library is not loaded, or lacks its function
  kThrew = 2,         // its function threw a std::exception; the detail is what() said
  kThrewUnknown = 3,  // it threw something else
};

// The groups whose members the plugin keeps, in the order a refresh asks for them.
enum class MemberGroup : std::int32_t { kAdmins = 0, kAllowed = 1 };
inline constexpr std::int32_t kMemberGroups = 2;

// The plugin's part of a refresh of the member lists. The resident library binds the
// permissions library and calls it; it enters the plugin only for these steps, each short and
// bounded, none calling the permissions plugin or the loader, and each only while the load that
// made the task is current. A shutdown of the plugin therefore waits at most for one step, never
// for the permissions plugin.
struct RefreshSteps {
  // Makes the name of `group` in `name`, which the resident library keeps while the permissions
  // plugin answers and then frees. False when it could not; the refresh then ends.
  bool (*group_name)(MemberGroup group, FString* name);
  // Replaces the cached list of `group` with `members`, which the resident library frees
  // afterwards. False when it could not; the refresh then ends.
  bool (*replace_members)(MemberGroup group, const TArray<std::uint64_t>* members);
  void (*failed)(RefreshFailure failure, const char* detail);
  // Both lists were replaced.
  void (*succeeded)();
};

// How a host re-entered the plugin through the resident library, as bits of take_reentries. The
// plugin never does either itself; a host that calls back from inside a call does.
enum class Reentry : std::uint32_t {
  // A task or callback was called on a thread that was inside one already: it was let in
  // without asking the load lock again, and it enters the plugin only while the load lasts.
  kNestedCall = 1U << 0U,
  // The load was ended on a thread that was inside a task or callback: the end did not wait for
  // that call, whose later steps no longer enter the plugin.
  kEndInsideCall = 1U << 1U,
};

// The plugin's chat command, as the host calls it.
using ChatCommand = void (*)(AShooterPlayerController* controller, FString* message,
                             EChatSendMode::Type mode);

// The plugin's console and RCON commands, as the host calls them.
using ConsoleCommand = void (*)(APlayerController* controller, FString* line, bool write_to_log);
using RconCommand = void (*)(RCONClientConnection* connection, RCONPacket* packet, UWorld* world);

struct Interface {
  std::uint32_t version;
  // Begins a new load: tasks made from now on enter the plugin until end_load. Called on the
  // loading thread; it asks the host what it answers for a function it does not hold.
  void (*begin_load)();
  // Ends the current load: from now on no task or callback of that load enters the plugin, and it
  // waits for a step or a chat command that is running right now on another thread (not for one
  // on the calling thread, which would be waiting for itself). With `process_ending` it waits for
  // nothing: the process is ending, and the threads that might hold the load lock may be gone.
  void (*end_load)(bool process_ending);
  // A task for the host's timer that calls `target` while the current load lasts.
  void (*make_task)(void (*target)(), std::function<void()>* task);
  // A task that refreshes the member lists with `steps` while the current load lasts: it binds
  // `library` (file name) only if the host has loaded it, and calls its `symbol` as
  // Permissions::GetGroupMembers.
  void (*make_refresh_task)(const RefreshSteps* steps, const char* library, const char* symbol,
                            std::function<void()>* task);
  // A callback for the host's command registry that calls `command` while the current load is
  // current, and does nothing once it has ended. A command runs no foreign plugin's code, so
  // ending the load waits for it only briefly.
  void (*make_chat_callback)(ChatCommand command, ArkApi::ChatCommandCallback* callback);
  // A formatter of log records with `pattern`, in local time, for the host's sinks. Built for a
  // host of spdlog 0.16, whose sinks hold no formatter, it leaves `formatter` as it is.
  void (*make_log_formatter)(const char* pattern, std::unique_ptr<spdlog::formatter>* formatter);
  // The Reentry kinds seen since begin_load and not yet taken, as bits: each once a load.
  std::uint32_t (*take_reentries)();
  // Whether the calling thread holds the load lock: it is inside a task or callback made here.
  bool (*holds_load_lock)();
  // Makes the writer of the records that keep_record keeps, replacing an earlier one: a logger
  // named `logger_name` over the host's sinks as they are now. Where the logger formats (spdlog
  // 0.16) it formats with `pattern`; 1.x sinks keep the formatter the plugin's logger gave them.
  void (*make_record_writer)(const char* logger_name, const char* pattern);
  // Keeps `text`, a record the plugin made on a thread that holds the load lock, and writes it
  // with the writer once that thread's outermost hold is released, or sooner once another
  // thread's is. An unload waits for holds inside the system loader, and a record's way may
  // need the loader; once the hold is released the plugin may be gone, so the record is written
  // by this library's code. The records kept at once are bounded; one beyond it is dropped.
  void (*keep_record)(RecordLevel level, const char* text);
  // Callbacks for the host's console and RCON commands, made as make_chat_callback makes the
  // chat command's.
  void (*make_console_callback)(ConsoleCommand command, ArkApi::ConsoleCommandCallback* callback);
  void (*make_rcon_callback)(RconCommand command, ArkApi::RconCommandCallback* callback);
};

}  // namespace cradlebond::resident

// The resident library's one export, bound by name.
extern "C" const cradlebond::resident::Interface* CradlebondResidentInterface();
