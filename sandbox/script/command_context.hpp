#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "sandbox/host/session.hpp"
#include "sandbox/script/command_table.hpp"
#include "sandbox/script/config_origin.hpp"
#include "sandbox/script/line_cursor.hpp"

namespace sandbox::script {

struct Location {
  std::string file;
  std::size_t line = 0;
};

// What lasts from line to line of a session's scripts.
struct ScriptState {
  Session& session;
  std::filesystem::path plugin;  // what `load` loads
  std::size_t failed_expects = 0;
  std::size_t expects = 0;
  // Where words for a person go (help); standard error when standard output carries JSON.
  std::ostream* messages = &std::cout;
  bool quit = false;       // set by quit and exit
  bool at_prompt = false;  // a person types the lines
  // The server folder given with --server-dir, as given: the owner's, whose configuration file
  // `config` must not change. Empty for a temporary folder or one given as a scratch copy.
  std::string owners_server_dir = {};
  // This run wrote the configuration file there, which was not there before: `config` may
  // change it again.
  bool wrote_owners_config = false;
  // Told which script file the configuration is a copy of; null where no one asks.
  ConfigOrigin* config_origin = nullptr;
  // Run by shutdown just before the process ends, which skips every destructor.
  std::function<void()> before_shutdown = nullptr;
  // The commands of the script language, for help.
  const CommandTable* commands = nullptr;
};

// What a command's handler works with: the session, the rest of its line, and where it stands.
class CommandContext {
 public:
  CommandContext(ScriptState& state, LineCursor& cursor, std::string_view line,
                 const Location& where, const std::filesystem::path& base_directory)
      : state_(state),
        cursor_(cursor),
        line_(line),
        where_(where),
        base_directory_(base_directory) {}

  [[nodiscard]] Session& GetSession() { return state_.session; }
  [[nodiscard]] const std::filesystem::path& PluginPath() const { return state_.plugin; }
  [[nodiscard]] LineCursor& Cursor() { return cursor_; }
  [[nodiscard]] const std::filesystem::path& BaseDirectory() const { return base_directory_; }
  [[nodiscard]] std::ostream& Messages() { return *state_.messages; }
  [[nodiscard]] const CommandTable& Commands() const { return *state_.commands; }
  [[nodiscard]] const std::string& OwnersServerDir() const { return state_.owners_server_dir; }
  [[nodiscard]] bool WroteOwnersConfig() const { return state_.wrote_owners_config; }
  void SetWroteOwnersConfig() { state_.wrote_owners_config = true; }
  // The configuration file is now a copy of `file`, or (none) of no file.
  void SetConfigOrigin(std::optional<std::filesystem::path> file) {
    if (state_.config_origin != nullptr) {
      state_.config_origin->Set(std::move(file));
    }
  }
  // Tells a person at the prompt what the command did; scripts stay quiet.
  void Tell(const std::string& text) {
    if (state_.at_prompt) {
      Messages() << text << '\n' << std::flush;
    }
  }
  // Ends the session after this line.
  void Quit() { state_.quit = true; }
  // Ends the process now, as a server's shutdown does, with the exit status the session has so
  // far; the plugin stays loaded.
  [[noreturn]] void Shutdown();

  // The next word; throws ScriptError("missing <what>") at the end of the line.
  Word Require(std::string_view what, Escapes escapes = Escapes::kWord);
  // Throws ScriptError when words are left.
  void RequireNoMoreWords();
  // Reports an expect's outcome as an event; a failure makes the exit status 1.
  void Expect(bool ok, const std::string& message);

 private:
  ScriptState& state_;
  LineCursor& cursor_;
  std::string_view line_;
  const Location& where_;
  const std::filesystem::path& base_directory_;
};

void AddWorldCommands(CommandTable& table);
void AddServerCommands(CommandTable& table);
void AddExpectCommands(CommandTable& table);
void AddSessionCommands(CommandTable& table);

}  // namespace sandbox::script
