// config, load, unload, say, console, rcon, command, wait, settle, shutdown, echo, log.
#include <fmt/format.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "config/read_config.hpp"
#include "permissions/refresh_timing.hpp"
#include "sandbox/common/file_reading.hpp"
#include "sandbox/common/script_error.hpp"
#include "sandbox/host/chat_limit.hpp"
#include "sandbox/host/host_logger.hpp"
#include "sandbox/platform/host_text.hpp"
#include "sandbox/prompt/interruption.hpp"
#include "sandbox/script/command_context.hpp"
#include "sandbox/script/script_values.hpp"

namespace sandbox::script {
namespace {

// Far above any configuration an owner writes, well below what a test machine can hold.
constexpr std::size_t kLargestConfigCopy = 64 * 1024 * 1024;

// Turns the session's false into a ScriptError that names the file, so a caller's next steps,
// MarkWritten and SetConfigOrigin, run only once the bytes are in place.
void WriteConfig(const Session& session, const std::string& bytes) {
  if (!session.WriteConfig(bytes)) {
    throw ScriptError("cannot write " + session.ConfigFile().string());
  }
}

// An owner may point the sandbox at a live server's folder to try the plugin there; a script
// written for a temporary folder must not replace or remove the file the server runs with. A
// folder without one (a test's own) takes the file a script writes, as any folder does.
void RefuseOwnersFolder(CommandContext& context) {
  // Two cases need no guard: no server folder was given, or a config command has already written
  // the file there. After a first config text in a folder without a configuration file, the file
  // exists but came from the script, so a second config text or a config none passes here.
  if (context.OwnersServerDir().empty() || context.WroteOwnersConfig()) {
    return;
  }
  std::error_code ignored;
  const std::filesystem::path file = context.GetSession().ConfigFile();
  // symlink_status looks at the link itself, so a link whose target is missing still counts as a
  // file; status would follow it and report not_found. A query that fails for another reason gives
  // a type other than not_found and is refused too: in doubt, nothing is changed.
  if (std::filesystem::symlink_status(file, ignored).type() !=
      std::filesystem::file_type::not_found) {
    throw ScriptError("config would change the configuration file in " + context.OwnersServerDir() +
                      ", the server folder given with --server-dir, whose files the sandbox "
                      "never changes; leave --server-dir out to run the script in a temporary "
                      "folder, or give a copy of the folder with --scratch-server-dir");
  }
}

// Records that the file in the given server folder now comes from a script, which
// RefuseOwnersFolder reads to let later config commands through. It belongs after WriteConfig:
// marked before a write that fails, the guard would be open without a file of the script's own.
void MarkWritten(CommandContext& context) {
  if (!context.OwnersServerDir().empty()) {
    context.SetWroteOwnersConfig();
  }
}

// Each form checks its words to the end before it touches the file, so a line with a word too many
// leaves the configuration as it was. The origin is set last, so that it describes the file now in
// place.
void ConfigCommand(CommandContext& context) {
  // Comes before any word is read, so every form is refused alike, config none included.
  RefuseOwnersFolder(context);
  const Word word = context.Require("none, file or text");
  const std::string_view mode = word.text;
  Session& session = context.GetSession();
  if (mode == "none") {
    context.RequireNoMoreWords();
    std::error_code ignored;
    // A file that is not there is no error to remove: config none may be a script's first line.
    std::filesystem::remove(session.ConfigFile(), ignored);
    context.SetConfigOrigin(std::nullopt);
  } else if (mode == "file") {
    const std::string given = context.Require("path", Escapes::kPath).text;
    context.RequireNoMoreWords();
    // An absolute path replaces the script's folder, by the rule of path's operator/: with the
    // script in /a, x.json gives /a/x.json, while /b/x.json stays as it is.
    const std::filesystem::path source = context.BaseDirectory() / platform::PathFromUtf8(given);
    std::string reason;
    // A device or a FIFO may never end, and the sandbox holds the copy in memory.
    const std::optional<std::string> bytes = ReadFileBytes(source, reason, kLargestConfigCopy);
    // Nothing has been written yet, so a source that cannot be read leaves the earlier
    // configuration file and its origin alone.
    if (!bytes) {
      throw ScriptError("cannot read the configuration file " + given + " (" +
                        platform::Utf8FromPath(source) + "): " + reason);
    }
    WriteConfig(session, *bytes);
    MarkWritten(context);
    context.SetConfigOrigin(source);
  } else if (mode == "text") {
    const std::string text = context.Require("text", Escapes::kConfigText).text;
    context.RequireNoMoreWords();
    WriteConfig(session, text);
    MarkWritten(context);
    context.SetConfigOrigin(std::nullopt);
  } else {
    throw ScriptError("config takes none, file or text, not " + word.text);
  }
}

void LoadCommand(CommandContext& context) {
  context.RequireNoMoreWords();
  Session& session = context.GetSession();
  const std::string path = context.PluginPath().string();
  // Asked before the library is loaded, so that an unreadable file is reported with its own reason
  // and session.Load is not reached.
  if (const std::optional<std::string> reason = WhyUnreadable(context.PluginPath())) {
    throw ScriptError("cannot load the plugin " + path + ": " + *reason);
  }
  const LoadResult result = session.Load(context.PluginPath());
  // A plugin whose own start refused has said why in the log, as on a server; only a library
  // the system could not load is a script error.
  if (result || result.plugin_logged) {
    return;
  }
  const std::string& reason = result.error.empty() ? "no reason given" : result.error;
  // The path is named once: a reason that already starts with it is used as it stands. With path
  // /p/x.so, "/p/x.so: no such file" gets no second path in front, while "no reason given" does.
  throw ScriptError(reason.rfind(path, 0) == 0 ? "cannot load the plugin " + reason
                                               : "cannot load the plugin " + path + ": " + reason);
}

void UnloadCommand(CommandContext& context) {
  context.RequireNoMoreWords();
  context.GetSession().Unload();
}

void SayCommand(CommandContext& context) {
  const std::string player = context.Require("player name").text;
  // AtEnd is also true before a comment, so "say alice # hi" has no text. An empty message can
  // still be sent on purpose, as "say alice" followed by an empty pair of quotes.
  if (context.Cursor().AtEnd()) {
    throw ScriptError("missing text");
  }
  context.GetSession().Say(player, context.Cursor().Text());
}

// Shared by console and rcon, which differ only in the kind passed on. The text is a single word,
// unlike say's rest of the line: console a b fails at the second word, so a text with blanks must
// be quoted.
void LineCommand(CommandContext& context, ServerLine kind) {
  const std::string text = context.Require("text").text;
  context.RequireNoMoreWords();
  context.GetSession().RunLine(kind, text);
}

void ConsoleCommand(CommandContext& context) { LineCommand(context, ServerLine::kConsole); }

void RconCommand(CommandContext& context) { LineCommand(context, ServerLine::kRcon); }

void HostCommand(CommandContext& context) {
  const std::string setting = context.Require("chat-limit").text;
  if (setting != "chat-limit") {
    throw ScriptError("host takes chat-limit, not " + setting);
  }
  const std::string use = context.Require("on or off").text;
  context.RequireNoMoreWords();
  if (use != "on" && use != "off") {
    throw ScriptError("host chat-limit is on or off, not " + use);
  }
  // The check above leaves only on and off, so anything but on means off here.
  context.GetSession().SetChatLimit(use == "on");
}

// Reads its words as SayCommand does, but the text goes to Session::Command, which needs no
// command word at its start.
void CommandCommand(CommandContext& context) {
  const std::string player = context.Require("player name").text;
  if (context.Cursor().AtEnd()) {
    throw ScriptError("missing text");
  }
  context.GetSession().Command(player, context.Cursor().Text());
}

void WaitCommand(CommandContext& context) {
  // The clock counts in whole microseconds: 1.5 seconds becomes 1500000.
  const std::int64_t microseconds = ParseSeconds(context.Require("seconds").text);
  bool background = false;
  if (const std::optional<Word> mode = context.Cursor().Next()) {
    // background is a keyword, so it must stand without quotes; a quoted one is refused like any
    // other word.
    if (mode->quoted || mode->text != "background") {
      throw ScriptError("wait takes SECONDS [background], not " + mode->text);
    }
    background = true;
  }
  context.RequireNoMoreWords();
  if (background) {
    // Not stepped: the wait returns as soon as the task it started is inside its query.
    context.GetSession().Wait(microseconds, true);
  } else if (!prompt::WaitUnlessStopped(context.GetSession(), microseconds)) {
    // A stopped wait is reported but not thrown, so Interpreter::Run takes it as a command that
    // succeeded and goes on with the next line.
    context.Messages() << fmt::format("wait stopped by Ctrl-C at {:.1f}s; the session goes on\n",
                                      context.GetSession().Now())
                       << std::flush;
  }
}

void SettleCommand(CommandContext& context) {
  context.RequireNoMoreWords();
  context.GetSession().Settle();
}

void ShutdownCommand(CommandContext& context) {
  context.RequireNoMoreWords();
  // The event has to go out first, because Shutdown ends the process and nothing after it would
  // run.
  context.GetSession().Emit(EventKind::kShutdown, nlohmann::ordered_json::object());
  context.Shutdown();
}

void EchoCommand(CommandContext& context) {
  // No check for missing text, unlike say: a bare echo, or one followed only by a comment, emits
  // an empty text.
  context.GetSession().Emit(EventKind::kEcho, {{"text", context.Cursor().Text()}});
}

void LogCommand(CommandContext& context) {
  const spdlog::level::level_enum level = ParseLogLevel(context.Require("log level").text);
  const std::string text = context.Require("text").text;
  context.RequireNoMoreWords();
  WriteHostRecord(level, text);
}

void AddFileAndLoadCommands(CommandTable& table) {
  table.Add("config", &ConfigCommand,
            {"Server", "puts the plugin's configuration file in place, or removes it",
             "config none\nconfig file PATH\nconfig text \"TEXT\"",
             "file copies PATH (relative to the script's folder); text writes TEXT's bytes, where\n"
             "\\xHH is one raw byte. The plugin reads the file when it is loaded."});
  table.Add("load", &LoadCommand,
            {"Server", "loads the plugin, as the server does when it starts", "load", ""});
  table.Add("unload", &UnloadCommand,
            {"Server", "unloads the plugin, as the server does when it stops", "unload",
             "The host keeps running, and its timer keeps every task it holds."});
}

void AddLineCommands(CommandTable& table) {
  table.Add(
      "say", &SayCommand,
      {"Server", "a chat message from a player", "say PLAYER TEXT",
       "TEXT is the rest of the line, or one quoted word to keep leading or trailing blanks.\n"
       "A message whose start (after spaces) is the registered command's word, in any letter\n"
       "case, goes to the plugin; any other message is ordinary chat. As on a server, nothing\n"
       "after a NUL (\\u0000) counts in that match."});
  table.Add("console", &ConsoleCommand,
            {"Server", "a line typed at the server's console", "console \"TEXT\"",
             "A line whose first word is a registered console command's, in any letter case, goes\n"
             "to the plugin, whose records answer it (expect reply); any other is not handled."});
  table.Add("rcon", &RconCommand,
            {"Server", "a command line from an RCON client", "rcon \"TEXT\"",
             "A line whose first word is a registered RCON command's, in any letter case, goes to\n"
             "the plugin, which answers the client (expect reply); any other is not handled."});
  table.Add("command", &CommandCommand,
            {"Server", "hands a text to the plugin's chat command, whatever it says",
             "command PLAYER TEXT", ""});
  // The seconds in this help are worked out from the host's own constant, so the text follows when
  // the limit changes.
  table.Add(
      "host", &HostCommand,
      {"Server", "turns the host's limit on how often a player may chat on or off",
       "host chat-limit on|off",
       fmt::format(
           "on: as a server does, a player's message sent less than {} s (host clock) after that\n"
           "player's last message that went through is dropped before any command sees it (event\n"
           "chat-dropped); command is not limited. off (the start): every message goes through.",
           kChatLimitMicroseconds / 1'000'000)});
}

void AddClockAndOutputCommands(CommandTable& table) {
  table.Add(
      "wait", &WaitCommand,
      {"Server", "advances the server's clock, running the timer tasks that fall due",
       "wait SECONDS\nwait SECONDS background",
       fmt::format(
           "The plugin first fetches the group member lists {} seconds after its start, then\n"
           "{} seconds after each fetch has ended, on a thread the host starts for it. "
           "background:\n"
           "the wait's last such task is started and not waited for; the wait returns once it is\n"
           "inside a query of the permissions plugin (or has finished), so that the next command,\n"
           "an unload say, meets it there, and the fetch ends no earlier than the wait. At the\n"
           "prompt, Ctrl-C stops a long wait where the clock got to.",
           cradlebond::kFirstRefreshSeconds, cradlebond::kRefreshIntervalSeconds)});
  table.Add("settle", &SettleCommand,
            {"Server", "waits until no timer task is running", "settle", ""});
  table.Add(
      "shutdown", &ShutdownCommand,
      {"Server", "ends the process as a server's shutdown does, the plugin loaded", "shutdown",
       "Windows: ExitProcess (the plugin's detach sees the process ending); Linux: exit. The\n"
       "exit status is what it would be at the end of the script."});
  table.Add("echo", &EchoCommand, {"Server", "prints a line", "echo TEXT", ""});
  table.Add("log", &LogCommand,
            {"Server", "writes a record of the host's own logger through the shared sinks",
             "log LEVEL \"TEXT\"",
             "LEVEL is trace, debug, info, warning, error or critical. The record goes out as the\n"
             "sinks' formatter makes it, which may be one that a plugin set and left there."});
}

}  // namespace

// The handlers are local to this file and are reached only through the table filled here:
// Interpreter::Execute looks up a line's first word and calls the function stored with it. A new
// command needs its Add in one of these three groups.
void AddServerCommands(CommandTable& table) {
  AddFileAndLoadCommands(table);
  AddLineCommands(table);
  AddClockAndOutputCommands(table);
}

}  // namespace sandbox::script
