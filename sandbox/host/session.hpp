#pragma once

#include <spdlog/common.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "host/linear_color.hpp"
#include "host/text_units.hpp"
#include "sandbox/host/chat_limit.hpp"
#include "sandbox/host/command_registry.hpp"
#include "sandbox/host/errors.hpp"
#include "sandbox/host/event_log.hpp"
#include "sandbox/host/permission_groups.hpp"
#include "sandbox/host/removed_members.hpp"
#include "sandbox/host/virtual_timer.hpp"
#include "sandbox/host/world.hpp"

// The sandbox's control side: one running host, its world and its record of events. The CLI
// drives it from scripts; tests drive it directly, in the same process as the plugin.
//
//   sandbox::Session session({.server_dir = dir});
//   session.GetWorld().AddPlayer("alice", {});
//   session.Load(plugin_path);
//   session.Say("alice", "/imprint");
//   session.Wait(30'000'000);
//   session.Events().OfKind(EventKind::kNotification);
//
// Only one session runs at a time: the plugin reaches the host through free functions, and
// those act on the running session. Errors in requests (unknown names, a second session) throw
// sandbox::Error; what only a faulty plugin does aborts the process (see PluginBug).
namespace sandbox {

enum class PermissionsMode { kPresent, kAbsent, kThrowing };
// How the stand-in permissions library malforms its answers (`permissions corrupt`): null data
// with a count of 5; storage for the members but a count of 100000; a count of -5.
enum class PermissionsCorruption { kOff, kNullData, kCountOverCapacity, kNegativeCount };

struct SessionOptions {
  // What the host reports as its current directory; the plugin's configuration lies below it.
  std::filesystem::path server_dir;
  // The stand-in permissions library. Empty: DefaultPermissionsLibrary().
  std::filesystem::path permissions_library;
  // Report game-member lookups and game function calls as events.
  bool trace = false;
  // Remarks for a person ("nothing is loaded"); null: standard error.
  std::function<void(const std::string&)> note;
};

struct Notification {
  std::string player;
  std::string text;
  FLinearColor color;
  float scale;
  float time;
};

struct LogRecord {
  spdlog::level::level_enum level;
  std::string logger;
  std::string text;
  std::string line;
};

// The two kinds of line a server's operator gives its host: the server console's and an RCON
// client's.
enum class ServerLine { kConsole, kRcon };

// What became of a console or RCON line.
struct LineAnswer {
  bool handled = false;
  // The RCON reply, or the records the console command wrote; none when it answered nothing.
  std::optional<std::string> reply;
};

// What a load came to.
struct LoadResult {
  bool loaded = false;
  // Why the library is not loaded: the system loader's reason, which often names the file.
  std::string error;
  // Records reached the log during a load that failed: the plugin's own start refused and said
  // why there, as on a server (on Windows such a start fails the load).
  bool plugin_logged = false;
  // An error reached the log during the load: the plugin's own start refused. On Windows the
  // load then fails; elsewhere the library stays loaded with no command.
  bool refused = false;
  explicit operator bool() const { return loaded; }
};

// The directory of the running executable; `argv0` is the fallback where the system does not
// say.
std::filesystem::path ExecutableDirectory(const char* argv0 = nullptr);
// permissions/<library file> beside the running executable, where the build puts it.
std::filesystem::path DefaultPermissionsLibrary();

class Session {
 public:
  explicit Session(SessionOptions options);
  // Unloads a plugin that is still loaded, without an event.
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // The running session, or null.
  static Session* Current();

  // World. Entities are added and changed through the world; names are unique across kinds.
  World& GetWorld() { return world_; }
  // Throw sandbox::Error for an unknown name or one of another kind.
  Player& PlayerNamed(const std::string& name);
  Creature& CreatureNamed(const std::string& name);
  // A creature or actor, as an aim target.
  AActor& TargetNamed(const std::string& name);

  // Game members a game update took away (`game remove`).
  RemovedMembers& GameMembersRemoved() { return removed_members_; }
  [[nodiscard]] const RemovedMembers& GameMembersRemoved() const { return removed_members_; }

  // Permissions.
  PermissionGroups& Groups() { return groups_; }
  void SetPermissionsMode(PermissionsMode mode);
  [[nodiscard]] PermissionsMode GetPermissionsMode() const { return permissions_mode_.load(); }
  void SetPermissionsCorruption(PermissionsCorruption corruption) {
    permissions_corruption_.store(corruption);
  }
  [[nodiscard]] PermissionsCorruption GetPermissionsCorruption() const {
    return permissions_corruption_.load();
  }
  // Whether GetGroupMembers, after any delay, loads and releases a system library through the
  // platform's loader before it answers, as a permissions plugin that opens a driver may.
  void SetPermissionsUseLoader(bool use) { permissions_use_loader_.store(use); }
  [[nodiscard]] bool PermissionsUseLoader() const { return permissions_use_loader_.load(); }
  // What GetGroupMembers throws in the throwing mode, which tests make as long or as odd as a
  // foreign plugin's text may be.
  void SetPermissionsThrowText(std::string text) {
    const std::lock_guard lock(permissions_throw_text_lock_);
    permissions_throw_text_ = std::move(text);
  }
  [[nodiscard]] std::string PermissionsThrowText() const {
    const std::lock_guard lock(permissions_throw_text_lock_);
    return permissions_throw_text_;
  }
  // Told by the stand-in permissions library when a query begins.
  void NoteQueryBegun() { queries_begun_.fetch_add(1); }

  // The plugin. Load opens the library as the host does at start, then calls its start hook
  // (ArkApi::kPluginStartHook) if it exports one, and emits `load`; its result says whether the
  // library is loaded afterwards (as it is when it was loaded already) and, if not, why. Unload
  // calls its stop hook if it exports one, then closes it as the host does at stop, and emits
  // `unload` unless quiet; with nothing loaded it only notes so. Both hooks run on the calling
  // thread, outside the system loader's lock.
  LoadResult Load(const std::filesystem::path& plugin);
  void Unload(bool quiet = false);
  [[nodiscard]] bool IsLoaded() const { return plugin_ != nullptr; }
  // Off: a host that knows no start and stop hooks, so that the library's entry does all. On at
  // the start. Set only while no plugin is loaded.
  void SetCallsPluginHooks(bool on) { calls_plugin_hooks_ = on; }

  // Chat. Text is UTF-8 where a lone surrogate may stand as its three-byte form. Say hands the
  // message to a matching chat command, or emits `chat`, unless the chat limit drops it
  // (`chat-dropped`); Command hands it to the registered command, whatever it says (false, with
  // a note, when none is registered).
  void Say(const std::string& player, std::string_view text);
  // The host's limit on how often a player may chat (chat_limit.hpp); off at the start.
  void SetChatLimit(bool on) { chat_limit_.SetOn(on); }
  bool Command(const std::string& player, std::string_view text);
  // The notifications since the last Say or Command began.
  [[nodiscard]] std::vector<Notification> LastNotifications() const;
  // The blocks the game allocator handed out while the plugin's callback handled the last Say
  // or Command (0 when none was handed over); the host's copy of the message is not counted.
  [[nodiscard]] std::uint64_t LastCommandAllocations() const;
  // Whether any Say or Command has happened yet.
  [[nodiscard]] bool HasSpoken() const;
  // How often the plugin's chat callback has thrown (each a `callback-error` event), and the
  // first thing it threw.
  [[nodiscard]] std::uint64_t CallbackErrors() const { return callback_errors_.load(); }
  [[nodiscard]] std::string FirstCallbackError() const;

  // Server lines: hands the line to the first console or RCON command, by kind, whose word is its
  // first word, as Say does with chat, and emits a `console` or `rcon` event with the answer.
  LineAnswer RunLine(ServerLine kind, std::string_view text);
  // The answer to the last console or RCON line; none before the first.
  [[nodiscard]] std::optional<LineAnswer> LastLineAnswer() const;
  // Used by the game's RCON function: the connection that the line being run came over, and its
  // answer. A reply to anything else is a plugin bug.
  [[nodiscard]] RCONClientConnection* RconConnection() { return &rcon_connection_; }
  void RecordRconReply(const void* connection, std::int32_t id, std::int32_t type,
                       std::string text);

  // Time. Wait runs every timer task that falls due; `background` hands the wait's last task,
  // when it runs on a thread of its own, over and goes on once it has finished or is inside a
  // query of the permissions plugin. A wait that would take the clock past its end throws
  // sandbox::Error.
  void Wait(std::int64_t microseconds, bool background = false);
  // Throws Error for a wait that Wait would refuse: a negative one, or one past the clock's end.
  void CheckWait(std::int64_t microseconds) const;
  // Returns once no timer task is running on a thread of its own.
  void Settle();
  [[nodiscard]] double Now() const { return timer_.NowSeconds(); }
  VirtualTimer& Timer() { return timer_; }
  // A host whose timer fails: while `what` is not empty, each request to run a task throws
  // std::runtime_error(what). Set only while no timer task runs.
  void SetTimerFailure(std::string what) { timer_failure_ = std::move(what); }
  [[nodiscard]] const std::string& TimerFailure() const { return timer_failure_; }

  // Memory. A game allocator that has run out: the next `calls` blocks the plugin asks
  // FMemory.Malloc for are refused with null, as the game's allocator refuses them. The host's
  // own blocks (the chat message it hands over, the stand-in permissions library's answer) are
  // given as ever, so that a test can choose which of the plugin's allocations fails. Zero: none
  // refused. May be set from inside a task, e.g. from a query hook.
  void SetMallocRefusals(std::uint64_t calls) { malloc_refusals_.store(calls); }
  // A host that calls back from inside the plugin's call: `hook` runs on the plugin's thread
  // inside each notification the plugin sends, after it is recorded, and may call the plugin's
  // callbacks or tasks from there. Empty: none. Set only while the plugin runs no code.
  void SetNotificationHook(std::function<void()> hook) { notification_hook_ = std::move(hook); }
  // Used by the game's notification function.
  void RunNotificationHook() const {
    if (notification_hook_) {
      notification_hook_();
    }
  }
  // Used by FMemory.Malloc: true when this call is to be refused, counting it.
  [[nodiscard]] bool TakeMallocRefusal();

  // Observations.
  // The first registered chat command's word.
  [[nodiscard]] std::optional<FWideString> RegisteredCommand() const;
  [[nodiscard]] std::size_t OutstandingBlocks() const;
  // A record of this level whose message contains `text` arrived since the session began.
  [[nodiscard]] bool HasLog(spdlog::level::level_enum level, std::string_view text) const;
  EventLog& Events() { return events_; }
  // Drops the events and notifications recorded so far, which a run of millions of commands
  // (a benchmark) would otherwise pile up; log records are kept.
  void ForgetRecords();
  // Off: no events and no notifications are recorded (trace included), and the game's
  // functions build none, so that a benchmark measures the host's lookups and calls alone.
  void SetRecording(bool on) { recording_.store(on, std::memory_order_relaxed); }
  [[nodiscard]] bool Recording() const { return recording_.load(std::memory_order_relaxed); }

  [[nodiscard]] const std::filesystem::path& ServerDir() const { return options_.server_dir; }
  // Where the plugin looks for its configuration below the server folder.
  [[nodiscard]] std::filesystem::path ConfigFile() const;
  // Writes `bytes` as the configuration file, making its folders; false if it cannot.
  [[nodiscard]] bool WriteConfig(std::string_view bytes) const;
  [[nodiscard]] bool Tracing() const { return options_.trace; }

  // Used by the host's side of the plugin interface.
  void Emit(EventKind kind, nlohmann::ordered_json fields);
  void RecordNotification(Notification notification);
  void RecordLog(LogRecord record);
  CommandRegistry& Commands() { return commands_; }
  void Note(const std::string& text) const;

 private:
  void Dispatch(Player& player, const CommandRegistry::Entry& entry, std::string_view text);
  void BeginMessage();
  void CallbackFailed(nlohmann::ordered_json fields, const std::string& error);
  void CheckStillLoaded(std::string_view kind, const FWideString& word, std::uint64_t load) const;
  template <class Entry>
  void RunCommandLine(ServerLine kind, const Entry& entry, const FWideString& units);
  void CallLineCallback(const CommandRegistry::ConsoleEntry& entry, FString& line);
  void CallLineCallback(const CommandRegistry::RconEntry& entry, FString& line);
  void AppendReply(std::string text);
  void OpenPermissionsLibrary();
  void ClosePermissionsLibrary();
  [[nodiscard]] nlohmann::ordered_json CommandJson() const;

  SessionOptions options_;
  EventLog events_;
  World world_;
  CommandRegistry commands_;
  PermissionGroups groups_;
  RemovedMembers removed_members_;
  ChatLimit chat_limit_;
  std::string timer_failure_;
  std::function<void()> notification_hook_;
  // Atomic: the stand-in library reads them in a query on a task's thread while a script
  // changes them.
  std::atomic<PermissionsMode> permissions_mode_{PermissionsMode::kPresent};
  std::atomic<PermissionsCorruption> permissions_corruption_{PermissionsCorruption::kOff};
  std::atomic<bool> permissions_use_loader_{false};
  mutable std::mutex permissions_throw_text_lock_;
  std::string permissions_throw_text_ = "the permissions plugin failed (sandbox mode throwing)";
  std::atomic<std::uint64_t> queries_begun_{0};
  std::atomic<std::uint64_t> malloc_refusals_{0};
  void* permissions_library_ = nullptr;
  void* plugin_ = nullptr;
  bool calls_plugin_hooks_ = true;
  // The last load failed because the plugin refused to start (Windows fails the load then): the
  // transcript's load line says so, and an unload that follows has nothing to do.
  bool refused_load_ = false;
  std::uint64_t loads_ = 0;
  std::uint64_t loaded_load_ = 0;
  bool spoken_ = false;
  std::atomic<bool> recording_{true};
  mutable std::mutex records_mutex_;
  // Those of the last Say or Command only.
  std::vector<Notification> notifications_;
  std::uint64_t message_allocations_ = 0;
  // The line being run: its packet (RCON) and the thread whose records answer it (console).
  RCONClientConnection rcon_connection_;
  UWorld world_object_;
  const RCONPacket* rcon_packet_ = nullptr;
  std::int32_t rcon_requests_ = 0;  // each request's id
  std::optional<std::thread::id> console_thread_;
  std::optional<LineAnswer> line_answer_;
  std::atomic<std::uint64_t> callback_errors_{0};
  std::string first_callback_error_;
  // Each level and text once, however often a record repeats, for HasLog.
  std::set<std::pair<spdlog::level::level_enum, std::string>> log_texts_;
  std::atomic<std::uint64_t> log_records_{0};
  std::atomic<std::uint64_t> error_records_{0};
  // Last: its tasks' threads may still be running tasks that reach the members above.
  VirtualTimer timer_;
};

}  // namespace sandbox
