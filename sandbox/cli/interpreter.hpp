#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "sandbox/cli/command_context.hpp"
#include "sandbox/cli/line_source.hpp"
#include "sandbox/host/session.hpp"

namespace sandbox::cli {

// Carries out script lines against a session and keeps the outcome for the exit status.
class Interpreter {
 public:
  // `plugin` is the library that `load` loads.
  Interpreter(Session& session, std::filesystem::path plugin);

  // Runs the source's lines in order, reporting errors as FILE:LINE: message on standard
  // error. False when an error stopped a source that stops at errors.
  bool Run(LineSource& source);
  // Carries out one line; throws ScriptError (or sandbox::Error) for a bad one.
  void Execute(std::string_view line, const Location& where,
               const std::filesystem::path& base_directory);

  [[nodiscard]] std::size_t FailedExpects() const { return state_.failed_expects; }
  [[nodiscard]] bool HadScriptError() const { return had_error_; }
  // 2 after a script error, else 1 after a failed expect, else 0.
  [[nodiscard]] int ExitStatus() const;

 private:
  // Reports the error; true when the source stops there.
  bool StopAt(const LineSource& source, const Location& where, const char* message);

  ScriptState state_;
  CommandTable commands_;
  bool had_error_ = false;
};

}  // namespace sandbox::cli
