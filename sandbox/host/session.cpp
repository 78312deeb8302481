/*
 * Runs one sandbox session: it opens the permissions library, loads and unloads the plugin, passes
 * chat lines to the commands registered, and records what comes of them. While a session exists it
 * is the one Current returns, and a second is refused. Say and Command both start with
 * BeginMessage and hand a command to Dispatch; what the plugin does in the callback comes back
 * through RecordNotification, RecordLog and CallbackFailed. Those report through Emit, which
 * stamps events with the timer's time. Records that several threads may touch are guarded by
 * records_mutex_, which is released before an event is emitted.
 */
#include "sandbox/host/session.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "config/read_config.hpp"
#include "host/fstring.hpp"
#include "host/host_api.hpp"
#include "platform/dynamic_library.hpp"
#include "sandbox/host/allocator.hpp"
#include "sandbox/host/errors.hpp"
#include "sandbox/host/text.hpp"
#include "sandbox/host/trace.hpp"

namespace sandbox {
namespace {

// Set by the constructor and cleared by the destructor; null while no session runs.
std::atomic<Session*> current_session{nullptr};

// A library that has no symbol of this name is passed over without an error.
void CallHook(void* plugin, const char* name) {
  if (auto* hook =
          reinterpret_cast<ArkApi::PluginHook>(cradlebond::platform::FindSymbol(plugin, name))) {
    hook();
  }
}

}  // namespace

// Tries the program file the platform reports, then argv0, then the working directory. With argv0
// "bin/sandbox" and working directory /srv, the second gives /srv/bin.
std::filesystem::path ExecutableDirectory(const char* argv0) {
  const std::filesystem::path self = cradlebond::platform::ProgramFile();
  if (!self.empty()) {
    return self.parent_path();
  }
  std::error_code error;
  if (argv0 != nullptr) {
    return std::filesystem::absolute(argv0, error).parent_path();
  }
  return std::filesystem::current_path();
}

std::filesystem::path DefaultPermissionsLibrary() {
  return ExecutableDirectory() / "permissions" /
         cradlebond::platform::LibraryFileName("Permissions");
}

Session::Session(SessionOptions options)
    : options_(std::move(options)),
      timer_([this](const std::string& thread, const std::string& what) {
        Emit(EventKind::kTaskError, {{"thread", thread}, {"error", what}});
      }) {
  if (options_.permissions_library.empty()) {
    options_.permissions_library = DefaultPermissionsLibrary();
  }
  Session* expected = nullptr;
  // Claimed before the library is opened, so a second session fails here without touching the
  // first one's pointer.
  if (!current_session.compare_exchange_strong(expected, this)) {
    throw Error("a sandbox session is running already");
  }
  try {
    OpenPermissionsLibrary();
  } catch (...) {
    // The destructor does not run for a constructor that throws, so without this every later
    // session would be refused.
    current_session.store(nullptr);
    throw;
  }
}

// The order matters: the plugin is stopped while this session is still current, because its stop
// hook may call the host. The tasks then settle, the permissions library closes, and the pointer
// is cleared last.
Session::~Session() {
  if (IsLoaded()) {
    Unload(true);
  }
  // A task still running on its own thread may be inside the permissions library.
  Settle();
  ClosePermissionsLibrary();
  current_session.store(nullptr);
}

Session* Session::Current() { return current_session.load(); }

bool Session::TakeMallocRefusal() {
  std::uint64_t left = malloc_refusals_.load();
  // A loop rather than a plain decrement: two threads may both take the last refusal.
  while (left != 0 && !malloc_refusals_.compare_exchange_weak(left, left - 1)) {
  }
  // A successful exchange leaves the old count in left. With one refusal remaining and two threads
  // asking, the winner returns true with left at 1; the other finds left reloaded as 0 and returns
  // false.
  return left != 0;
}

std::filesystem::path Session::ConfigFile() const {
  // The suffix starts with a separator; appending it as a relative path keeps the server dir.
  return ServerDir() / std::filesystem::path(cradlebond::kConfigFileSuffix).relative_path();
}

bool Session::WriteConfig(std::string_view bytes) const {
  const std::filesystem::path file = ConfigFile();
  // A directory that cannot be made is not reported here: the file then fails to open, and the
  // result is false.
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

// The error tells a name that belongs to something else from one that nobody has.
Player& Session::PlayerNamed(const std::string& name) {
  if (Player* player = world_.FindPlayer(name)) {
    return *player;
  }
  throw Error(world_.HasName(name) ? name + " is not a player" : "no player is named " + name);
}

Creature& Session::CreatureNamed(const std::string& name) {
  if (Creature* creature = world_.FindCreature(name)) {
    return *creature;
  }
  throw Error(world_.HasName(name) ? name + " is not a creature" : "no creature is named " + name);
}

AActor& Session::TargetNamed(const std::string& name) {
  if (AActor* target = world_.FindTarget(name)) {
    return *target;
  }
  throw Error(world_.HasName(name) ? name + " is a player, not a creature or actor"
                                   : "nothing is named " + name);
}

void Session::OpenPermissionsLibrary() {
  // Lets SetPermissionsMode switch between two modes that both need the library without loading it
  // twice.
  if (permissions_library_ != nullptr) {
    return;
  }
  std::string error;
  permissions_library_ = cradlebond::platform::OpenLibrary(options_.permissions_library, error);
  if (permissions_library_ == nullptr) {
    throw Error("cannot load the stand-in permissions library " +
                options_.permissions_library.string() + ": " + error);
  }
}

void Session::ClosePermissionsLibrary() {
  cradlebond::platform::CloseLibrary(permissions_library_);
  // Null marks the library as closed, so the next OpenPermissionsLibrary loads it again.
  permissions_library_ = nullptr;
}

void Session::SetPermissionsMode(PermissionsMode mode) {
  if (mode == PermissionsMode::kAbsent) {
    ClosePermissionsLibrary();
  } else {
    OpenPermissionsLibrary();
  }
  // Stored only after the library is in the state the mode needs; if opening it throws, the former
  // mode stays.
  permissions_mode_.store(mode);
}

nlohmann::ordered_json Session::CommandJson() const {
  const std::optional<FWideString> word = RegisteredCommand();
  return word ? nlohmann::ordered_json(ToUtf8(*word)) : nlohmann::ordered_json(nullptr);
}

LoadResult Session::Load(const std::filesystem::path& plugin) {
  if (IsLoaded()) {
    Note("the plugin is loaded already");
    return {.loaded = true, .error = {}, .plugin_logged = false, .refused = false};
  }
  // Numbered before the library is opened, because its initialisers and its start hook may both
  // register commands. CheckStillLoaded later compares that number with the load still present.
  commands_.SetCurrentLoad(++loads_);
  std::error_code ignored;
  // A bare file name would send the loader searching; the host loads the file it was given.
  const std::filesystem::path path = std::filesystem::absolute(plugin, ignored);
  // Load compares these totals afterwards to learn whether anything was logged, and whether any of
  // it was an error.
  const std::uint64_t records_before = log_records_.load();
  const std::uint64_t errors_before = error_records_.load();
  LoadResult result;
  // Begins before the library is opened, since a library's initialisers already run inside
  // OpenLibrary on this thread.
  removed_members_.StartBegins();
  plugin_ = cradlebond::platform::OpenLibrary(path, result.error);
  if (plugin_ != nullptr && calls_plugin_hooks_) {
    CallHook(plugin_, ArkApi::kPluginStartHook);
  }
  removed_members_.StartEnds();
  result.loaded = plugin_ != nullptr;
  // One record of level err or above during the load counts as a refusal, even if the library
  // stayed loaded.
  result.refused = error_records_.load() > errors_before;
  nlohmann::ordered_json fields = {{"loaded", result.loaded}, {"command", CommandJson()}};
  if (result.refused) {
    fields["refused"] = true;
    fields["plugin"] = path.stem().string();
  }
  if (result.loaded) {
    result.error.clear();
    loaded_load_ = loads_;
  } else {
    // Nothing stayed loaded, so the load ends at once and the registry goes back to 0, the number
    // for no load.
    removed_members_.LoadEnds();
    commands_.SetCurrentLoad(0);
    result.plugin_logged = log_records_.load() > records_before;
    fields["error"] = result.error;
    // A refusal has already been explained by the plugin's own error record, so no note repeats
    // it.
    if (!result.refused) {
      Note("cannot load the plugin: " + result.error);
    }
  }
  // Remembered for Unload, which then says nothing when a script unloads a plugin that had refused
  // to load.
  refused_load_ = !result.loaded && result.refused;
  Emit(EventKind::kLoad, std::move(fields));
  return result;
}

void Session::Unload(bool quiet) {
  if (!IsLoaded()) {
    if (!refused_load_) {
      Note("unload: no plugin is loaded");
    }
    return;
  }
  // The stop hook is code inside the library, so it has to run before the library is closed.
  if (calls_plugin_hooks_) {
    CallHook(plugin_, ArkApi::kPluginStopHook);
  }
  cradlebond::platform::CloseLibrary(plugin_);
  removed_members_.LoadEnds();
  plugin_ = nullptr;
  // From here on a command the plugin left registered fails CheckStillLoaded instead of running
  // unloaded code.
  loaded_load_ = 0;
  commands_.SetCurrentLoad(0);
  if (!quiet) {
    // Both values are read after the library is closed: a command that is not null is one still
    // registered, and memory counts the blocks still outstanding.
    Emit(EventKind::kUnload, {{"command", CommandJson()}, {"memory", OutstandingBlocks()}});
  }
}

// Runs for every message, even one the chat limit then drops, so the last notifications and
// allocation count never belong to an earlier message.
void Session::BeginMessage() {
  std::lock_guard lock(records_mutex_);
  spoken_ = true;
  notifications_.clear();
  message_allocations_ = 0;
}

void Session::CheckStillLoaded(std::string_view kind, const FWideString& word,
                               std::uint64_t load) const {
  // A command from load 1 fails once that load is gone, both while nothing is loaded (0) and after
  // a reload (2). An entry with load 0 is not tied to a load and passes.
  if (load != 0 && load != loaded_load_) {
    PluginBug("the " + std::string(kind) + " command \"" + ToUtf8(word) +
              "\" is still registered, but the plugin that registered it has been unloaded: "
              "its callback would run code that is gone");
  }
}

void Session::Dispatch(Player& player, const CommandRegistry::Entry& entry, std::string_view text) {
  CheckStillLoaded("chat", entry.word, entry.load);
  const FWideString units = FromUtf8(text, true);
  nlohmann::ordered_json fields = {
      {"player", player.Name()}, {"text", ToUtf8(units)}, {"word", ToUtf8(entry.word)}};
  // The plugin answers such a player nothing; a person at the transcript is told why.
  if (!player.HasState()) {
    fields["no_answer"] = "no-state";
  } else if (player.dead) {
    fields["no_answer"] = "dead";
  }
  // Emitted before the callback runs, so the command precedes the notifications and log records it
  // causes.
  Emit(EventKind::kCommand, std::move(fields));
  // A copy: the callback may unregister its own entry.
  const ArkApi::ChatCommandCallback callback = entry.callback;
  std::optional<FString> message;
  {
    UntracedScope host;
    message.emplace(FString::FromUnits(units));
  }
  // The allocator's total is read on both sides of the callback: 120 before and 123 after gives 3.
  // The host's message string is built before the first reading and destroyed after the second, so
  // it is not counted.
  const std::uint64_t allocations_before = GameAllocator::Instance().Calls().allocations;
  try {
    callback(&player.Controller(), &*message, EChatSendMode::Type{});
  } catch (const std::exception& error) {
    CallbackFailed({{"player", player.Name()}}, error.what());
  } catch (...) {
    CallbackFailed({{"player", player.Name()}}, "not a std::exception");
  }
  {
    const std::uint64_t allocations = GameAllocator::Instance().Calls().allocations;
    std::lock_guard lock(records_mutex_);
    message_allocations_ = allocations - allocations_before;
  }
  UntracedScope host;
  message.reset();
}

void Session::CallbackFailed(nlohmann::ordered_json fields, const std::string& error) {
  {
    std::lock_guard lock(records_mutex_);
    // fetch_add returns the count before this failure, so only the first one stores its text.
    if (callback_errors_.fetch_add(1) == 0) {
      first_callback_error_ = error;
    }
  }
  fields["error"] = error;
  Emit(EventKind::kCallbackError, std::move(fields));
}

std::string Session::FirstCallbackError() const {
  std::lock_guard lock(records_mutex_);
  return first_callback_error_;
}

void Session::Say(const std::string& player_name, std::string_view text) {
  // An unknown player throws before BeginMessage, which leaves the records of the last message in
  // place.
  Player& player = PlayerNamed(player_name);
  BeginMessage();
  const FWideString units = FromUtf8(text, true);
  // The limit is judged by the timer's clock, not real time, so a script's wait counts towards it.
  // A dropped line never reaches the command.
  if (!chat_limit_.Passes(player.Name(), timer_.NowMicroseconds())) {
    Emit(EventKind::kChatDropped, {{"player", player.Name()}, {"text", ToUtf8(units)}});
    return;
  }
  if (const CommandRegistry::Entry* entry = commands_.Match(units)) {
    Dispatch(player, *entry, text);
    return;
  }
  Emit(EventKind::kChat, {{"player", player.Name()}, {"text", ToUtf8(units)}});
}

// Runs the registry's first command with the text as given: neither the chat limit nor matching
// against the command's word applies. False means no command was registered.
bool Session::Command(const std::string& player_name, std::string_view text) {
  Player& player = PlayerNamed(player_name);
  BeginMessage();
  const CommandRegistry::Entry* entry = commands_.First();
  if (entry == nullptr) {
    Note("command: no chat command is registered");
    return false;
  }
  Dispatch(player, *entry, text);
  return true;
}

std::uint64_t Session::LastCommandAllocations() const {
  std::lock_guard lock(records_mutex_);
  return message_allocations_;
}

bool Session::HasSpoken() const {
  std::lock_guard lock(records_mutex_);
  return spoken_;
}

std::vector<Notification> Session::LastNotifications() const {
  std::lock_guard lock(records_mutex_);
  return notifications_;
}

void Session::Wait(std::int64_t microseconds, bool background) {
  CheckWait(microseconds);
  if (background) {
    timer_.AdvanceInBackground(microseconds, [this] { return queries_begun_.load(); });
  } else {
    timer_.Advance(microseconds);
  }
}

void Session::CheckWait(std::int64_t microseconds) const {
  if (microseconds < 0) {
    throw Error("cannot wait a negative time");
  }
  // Compares with the time left instead of adding to the current time, which could overflow for a
  // huge wait. With 10 s left, a wait of exactly 10 s passes.
  if (microseconds > VirtualTimer::kEndMicroseconds - timer_.NowMicroseconds()) {
    throw Error(fmt::format("waiting {} s would take the host clock past its end at {} s",
                            microseconds / 1'000'000, VirtualTimer::kEndMicroseconds / 1'000'000));
  }
}

void Session::Settle() { timer_.Settle(); }

std::optional<FWideString> Session::RegisteredCommand() const {
  const CommandRegistry::Entry* entry = commands_.First();
  if (entry == nullptr) {
    return std::nullopt;
  }
  return entry->word;
}

std::size_t Session::OutstandingBlocks() const { return GameAllocator::Instance().Outstanding(); }

// The level must be equal, not merely as severe, while the text may occur anywhere in the record.
bool Session::HasLog(spdlog::level::level_enum level, std::string_view text) const {
  std::lock_guard lock(records_mutex_);
  return std::any_of(log_texts_.begin(), log_texts_.end(), [&](const auto& record) {
    return record.first == level && record.second.find(text) != std::string::npos;
  });
}

// The logged texts, the log counters and the first callback error stay, so HasLog still finds
// records made before this call.
void Session::ForgetRecords() {
  events_.Clear();
  std::lock_guard lock(records_mutex_);
  notifications_.clear();
}

void Session::Emit(EventKind kind, nlohmann::ordered_json fields) {
  if (!Recording()) {
    return;
  }
  events_.Emit(kind, timer_.NowSeconds(), std::move(fields));
}

void Session::RecordNotification(Notification notification) {
  if (!Recording()) {
    return;
  }
  // Built first, because the notification is moved into the list below.
  nlohmann::ordered_json fields = {
      {"player", notification.player},
      {"text", notification.text},
      {"color",
       {FloatJson(notification.color.R), FloatJson(notification.color.G),
        FloatJson(notification.color.B), FloatJson(notification.color.A)}},
      {"scale", FloatJson(notification.scale)},
      {"time", FloatJson(notification.time)},
  };
  {
    std::lock_guard lock(records_mutex_);
    notifications_.push_back(std::move(notification));
  }
  Emit(EventKind::kNotification, std::move(fields));
}

void Session::RecordLog(LogRecord record) {
  const spdlog::string_view_t level = spdlog::level::to_string_view(record.level);
  nlohmann::ordered_json fields = {
      {"logger", record.logger},
      {"level", std::string(level.data(), level.size())},
      {"text", record.text},
      {"line", record.line},
  };
  {
    std::lock_guard lock(records_mutex_);
    // An empty console_thread_ equals no thread id, so outside a console command nothing is added
    // to a reply.
    if (console_thread_ == std::this_thread::get_id()) {
      AppendReply(record.text);
    }
    // Moves the text, so it comes after both the event fields and the reply have copied it.
    log_texts_.emplace(record.level, std::move(record.text));
  }
  // Counted even while events are not being recorded, because Load relies on these counters to
  // recognise a refusal.
  if (record.level >= spdlog::level::err) {
    error_records_.fetch_add(1);
  }
  log_records_.fetch_add(1);
  Emit(EventKind::kLog, std::move(fields));
}

// Notes go to the callback in the options, or to stderr without one, and do not become events.
void Session::Note(const std::string& text) const {
  if (options_.note) {
    options_.note(text);
  } else {
    std::fprintf(stderr, "note: %s\n", text.c_str());
  }
}

}  // namespace sandbox
