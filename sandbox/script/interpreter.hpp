#pragma once

#include <cstddef>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sandbox/host/session.hpp"
#include "sandbox/prompt/line_source.hpp"
#include "sandbox/script/command_context.hpp"

namespace sandbox::script {

// Carries out script lines against a session and keeps the outcome for the exit status.
class Interpreter {
 public:
  // `plugin` is the library that `load` loads; `messages` takes what is said to a person;
  // `origin`, if any, is told which script file the configuration file is a copy of.
  Interpreter(Session& session, std::filesystem::path plugin, std::ostream& messages = std::cout,
              ConfigOrigin* origin = nullptr);

  // Runs the source's lines in order, reporting errors as FILE:LINE: message on standard
  // error. False when an error stopped a source that stops at errors, or the session quit.
  bool Run(prompt::LineSource& source);
  // Carries out one line; throws ScriptError (or sandbox::Error) for a bad one.
  void Execute(std::string_view line, const Location& where,
               const std::filesystem::path& base_directory);

  [[nodiscard]] std::size_t FailedExpects() const { return state_.failed_expects; }
  [[nodiscard]] std::size_t Expects() const { return state_.expects; }
  [[nodiscard]] bool Quit() const { return state_.quit; }
  // The server folder is the owner's (`--server-dir`, named as given): `config` refuses to
  // change its files.
  void KeepServerDir(std::string given) { state_.owners_server_dir = std::move(given); }
  // What shutdown runs before it ends the process.
  void BeforeShutdown(std::function<void()> work) { state_.before_shutdown = std::move(work); }
  // Every word that starts a command, in the order help lists them.
  [[nodiscard]] std::vector<std::string> CommandNames() const;
  [[nodiscard]] const CommandTable& Commands() const { return commands_; }
  [[nodiscard]] bool HadScriptError() const { return had_error_; }
  // 2 after a script error, else 1 after a failed expect, else 0.
  [[nodiscard]] int ExitStatus() const;

 private:
  // Reports the error; true when the source stops there.
  bool StopAt(const prompt::LineSource& source, const Location& where, const char* message);

  ScriptState state_;
  CommandTable commands_;
  bool had_error_ = false;
};

}  // namespace sandbox::script
