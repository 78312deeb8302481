#pragma once

#include <cstddef>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>

// Where script lines come from. The interactive prompt is one source among others, so that a
// line editor can take its place without the interpreter noticing.
namespace sandbox::prompt {

class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end; none at the end of the input.
  virtual std::optional<std::string> ReadLine() = 0;
  // How errors name the source ("scripts/a.sbx", "<stdin>").
  [[nodiscard]] virtual std::string Name() const = 0;
  // Where relative paths in the source's commands start.
  [[nodiscard]] virtual std::filesystem::path BaseDirectory() const = 0;
  // A script stops at its first error; a person at a prompt goes on.
  [[nodiscard]] virtual bool StopsAtError() const { return true; }
  // Whether a person types the lines, and is told what each command did.
  [[nodiscard]] virtual bool ForAPerson() const { return false; }
  // How an error names its line: "scripts/a.sbx:12".
  [[nodiscard]] virtual std::string Where(std::size_t line) const {
    return Name() + ":" + std::to_string(line);
  }
};

// A script file; throws ScriptError, with the system's reason, when it cannot be opened.
std::unique_ptr<LineSource> OpenScriptFile(const std::filesystem::path& path);
// Standard input read as a script.
std::unique_ptr<LineSource> StandardInputScript();

}  // namespace sandbox::prompt
