// The server console's and RCON clients' lines, handed to the commands registered for them.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/fstring.hpp"
#include "sandbox/host/errors.hpp"
#include "sandbox/host/session.hpp"
#include "sandbox/host/text.hpp"
#include "sandbox/host/trace.hpp"

namespace sandbox {
namespace {

constexpr std::string_view KindName(ServerLine kind) {
  return kind == ServerLine::kConsole ? "console" : "rcon";
}

EventKind EventOf(ServerLine kind) {
  return kind == ServerLine::kConsole ? EventKind::kConsole : EventKind::kRcon;
}

// The packet type of an answer to a command.
constexpr std::int32_t kResponseValueType = 0;
// The packet type of a command, as an RCON client sends it.
constexpr std::int32_t kExecCommandType = 2;

}  // namespace

// Gives the line to the command that matches it and returns what line_answer_ gathered meanwhile.
// A line no command matches is still emitted, with handled false and a null reply.
LineAnswer Session::RunLine(ServerLine kind, std::string_view text) {
  const FWideString units = FromUtf8(text, true);
  {
    // Reset before matching, so that a reply to the previous line cannot show up in this one's
    // answer.
    std::lock_guard lock(records_mutex_);
    line_answer_ = LineAnswer{};
  }
  if (kind == ServerLine::kConsole) {
    if (const CommandRegistry::ConsoleEntry* entry = commands_.MatchConsole(units)) {
      RunCommandLine(kind, *entry, units);
    }
  } else if (const CommandRegistry::RconEntry* entry = commands_.MatchRcon(units)) {
    RunCommandLine(kind, *entry, units);
  }
  LineAnswer answer = *LastLineAnswer();
  Emit(EventOf(kind), {{"text", ToUtf8(units)},
                       {"handled", answer.handled},
                       {"reply", answer.reply ? nlohmann::ordered_json(*answer.reply)
                                              : nlohmann::ordered_json(nullptr)}});
  return answer;
}

template <class Entry>
void Session::RunCommandLine(ServerLine kind, const Entry& entry, const FWideString& units) {
  // Checked before anything is marked or called, since an entry can outlast the library its
  // callback lives in.
  CheckStillLoaded(KindName(kind), entry.word, entry.load);
  {
    // Set before the callback runs, so a command that throws still counts as having handled the
    // line.
    std::lock_guard lock(records_mutex_);
    line_answer_->handled = true;
  }
  // An optional lets the string be built and destroyed inside untraced scopes, while the callback
  // between them runs traced.
  std::optional<FString> line;
  {
    UntracedScope host;
    line.emplace(FString::FromUnits(units));
  }
  // An exception of the callback ends here as a callback error event, and RunLine goes on to emit
  // the line's own event.
  try {
    CallLineCallback(entry, *line);
  } catch (const std::exception& error) {
    CallbackFailed({{"line", std::string(KindName(kind))}}, error.what());
  } catch (...) {
    CallbackFailed({{"line", std::string(KindName(kind))}}, "not a std::exception");
  }
  UntracedScope host;
  line.reset();
}

void Session::CallLineCallback(const CommandRegistry::ConsoleEntry& entry, FString& line) {
  // A copy: the callback may unregister its own entry.
  const ArkApi::ConsoleCommandCallback callback = entry.callback;
  {
    // While this is set, RecordLog appends what is logged on this thread to the reply; records
    // from other threads are left out.
    std::lock_guard lock(records_mutex_);
    console_thread_ = std::this_thread::get_id();
  }
  // A destructor does this so that it also happens when the callback throws; otherwise later log
  // records on this thread would still be added to the reply.
  struct EndCapture {
    Session& session;
    ~EndCapture() {
      std::lock_guard lock(session.records_mutex_);
      session.console_thread_.reset();
    }
  } end_capture{*this};
  // The server's own console is no player's.
  callback(nullptr, &line, true);
}

void Session::CallLineCallback(const CommandRegistry::RconEntry& entry, FString& line) {
  const ArkApi::RconCommandCallback callback = entry.callback;
  // Each request takes a new id, which RecordRconReply requires the answer to repeat.
  RCONPacket packet{0, ++rcon_requests_, kExecCommandType, FString()};
  {
    UntracedScope host;
    packet.Body = FString(line);
  }
  packet.Length = packet.Body.Count() + 10;
  // Points at a local, so it is valid only during this call. EndRequest clears it even when the
  // callback throws, and RecordRconReply takes null to mean that no request is open.
  rcon_packet_ = &packet;
  struct EndRequest {
    Session& session;
    RCONPacket& packet;
    // Runs before the packet's own destructor, so the body is released inside the untraced scope.
    ~EndRequest() {
      session.rcon_packet_ = nullptr;
      UntracedScope host;
      packet.Body = FString();
    }
  } end_request{*this, packet};
  callback(&rcon_connection_, &packet, &world_object_);
}

void Session::RecordRconReply(const void* connection, std::int32_t id, std::int32_t type,
                              std::string text) {
  // The address is only compared, never read through, so a wrong pointer can be reported without
  // touching what it points to.
  if (connection != &rcon_connection_) {
    PluginBug("an RCON answer was sent on an address that is no RCON client's connection");
  }
  if (rcon_packet_ == nullptr) {
    PluginBug("an RCON answer was sent while no RCON request is being handled");
  }
  if (id != rcon_packet_->Id || type != kResponseValueType) {
    PluginBug("an RCON answer was sent with id " + std::to_string(id) + " and type " +
              std::to_string(type) + " to the request of id " + std::to_string(rcon_packet_->Id) +
              ", which takes its id and type 0");
  }
  // Taken after the checks, so no plugin bug is reported with the lock held; AppendReply needs it.
  std::lock_guard lock(records_mutex_);
  AppendReply(std::move(text));
}

// Called with records_mutex_ held.
void Session::AppendReply(std::string text) {
  // No line has been run yet, so there is no answer to add to and the text is dropped.
  if (!line_answer_) {
    return;
  }
  std::optional<std::string>& reply = line_answer_->reply;
  // Replies "a" and "b" become "a", a newline, then "b". An empty first text still makes a reply,
  // which differs from having none.
  reply = reply ? *reply + "\n" + text : std::move(text);
}

std::optional<LineAnswer> Session::LastLineAnswer() const {
  std::lock_guard lock(records_mutex_);
  return line_answer_;
}

}  // namespace sandbox
