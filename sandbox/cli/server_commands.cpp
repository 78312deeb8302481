// config, load, unload, say, command, wait, settle, shutdown, echo, log.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "config/read_config.hpp"
#include "sandbox/cli/command_context.hpp"
#include "sandbox/cli/script_error.hpp"
#include "sandbox/cli/script_values.hpp"
#include "sandbox/host/host_logger.hpp"

namespace sandbox::cli {
namespace {

void WriteConfig(const Session& session, const std::string& bytes) {
  if (!session.WriteConfig(bytes)) {
    throw ScriptError("cannot write " + session.ConfigFile().string());
  }
}

void ConfigCommand(CommandContext& context) {
  // `mode` is a view into `word`, so the Word must stay a local for as long as `mode` is used.
  const Word word = context.Require("none, file or text");
  const std::string_view mode = word.text;
  Session& session = context.GetSession();
  if (mode == "none") {
    // Each mode calls End before it touches the config file, so a throw from there leaves the file
    // as it was.
    context.End();
    std::error_code ignored;
    // The error_code overload does not throw, so the command also passes when there is no file to
    // remove.
    std::filesystem::remove(session.ConfigFile(), ignored);
  } else if (mode == "file") {
    // A relative path counts from the base directory; an absolute one replaces it, as operator/
    // does.
    const std::filesystem::path source = context.BaseDirectory() / context.Require("path").text;
    context.End();
    std::ifstream in(source, std::ios::binary);
    if (!in) {
      throw ScriptError("cannot read " + source.string());
    }
    // Binary mode and stream buffer iterators keep every byte, line ends and spaces included, so
    // the session gets the file's exact content.
    WriteConfig(session, std::string(std::istreambuf_iterator<char>(in), {}));
  } else if (mode == "text") {
    const std::string text = context.Require("text", true).text;
    context.End();
    WriteConfig(session, text);
  } else {
    throw ScriptError("config takes none, file or text, not " + word.text);
  }
}

void LoadCommand(CommandContext& context) {
  context.End();
  context.GetSession().Load(context.PluginPath());
}

void UnloadCommand(CommandContext& context) {
  context.End();
  context.GetSession().Unload();
}

void SayCommand(CommandContext& context) {
  const std::string player = context.Require("player name").text;
  // The text is taken from the cursor as a whole and not with Require, so its absence has to be
  // checked here.
  if (context.Cursor().AtEnd()) {
    throw ScriptError("missing text");
  }
  context.GetSession().Say(player, context.Cursor().Text());
}

void CommandCommand(CommandContext& context) {
  const std::string player = context.Require("player name").text;
  if (context.Cursor().AtEnd()) {
    throw ScriptError("missing text");
  }
  context.GetSession().Command(player, context.Cursor().Text());
}

void WaitCommand(CommandContext& context) {
  const std::int64_t microseconds = ParseSeconds(context.Require("seconds").text);
  bool background = false;
  if (const std::optional<Word> mode = context.Cursor().Next()) {
    // Only the bare word counts; "background" in quotes is refused like any other word.
    if (mode->quoted || mode->text != "background") {
      throw ScriptError("wait takes SECONDS [background], not " + mode->text);
    }
    background = true;
  }
  context.End();
  context.GetSession().Wait(microseconds, background);
}

void SettleCommand(CommandContext& context) {
  context.End();
  context.GetSession().Settle();
}

void ShutdownCommand(CommandContext& context) {
  context.End();
  // Emitted before Shutdown, so that this event precedes whatever the shutdown itself brings
  // about.
  context.GetSession().Emit("shutdown", nlohmann::ordered_json::object());
  context.Shutdown();
}

void EchoCommand(CommandContext& context) {
  // Unlike say, echo does not refuse a missing text. TranscriptLine prints the text by itself,
  // without time or kind.
  context.GetSession().Emit("echo", {{"text", context.Cursor().Text()}});
}

void LogCommand(CommandContext& context) {
  const spdlog::level::level_enum level = ParseLogLevel(context.Require("log level").text);
  // One word here, unlike the text of say, which is why End follows.
  const std::string text = context.Require("text").text;
  context.End();
  WriteHostRecord(level, text);
}

}  // namespace

void AddServerCommands(CommandTable& table) {
  table["config"] = &ConfigCommand;
  table["load"] = &LoadCommand;
  table["unload"] = &UnloadCommand;
  table["say"] = &SayCommand;
  table["command"] = &CommandCommand;
  table["wait"] = &WaitCommand;
  table["settle"] = &SettleCommand;
  table["shutdown"] = &ShutdownCommand;
  table["echo"] = &EchoCommand;
  table["log"] = &LogCommand;
}

}  // namespace sandbox::cli
