#include "sandbox/prompt/line_source.hpp"

#include <fmt/format.h>

#include <cerrno>
#include <fstream>
#include <iostream>

#include "sandbox/common/file_reading.hpp"
#include "sandbox/common/script_error.hpp"

namespace sandbox::prompt {
namespace {

// No script line comes near this; a source without line ends (/dev/zero) must not fill memory.
constexpr std::size_t kLongestLine = 1024 * 1024;

// The next line, byte by byte from the stream's buffer, so that neither a read error nor an
// endless line is taken for the end of the script.
std::optional<std::string> ReadFrom(std::istream& in) {
  std::streambuf& buffer = *in.rdbuf();
  std::string line;
  int next = 0;
  try {
    errno = 0;
    for (next = buffer.sbumpc(); next != std::char_traits<char>::eof() && next != '\n';
         next = buffer.sbumpc()) {
      if (line.size() == kLongestLine) {
        throw ScriptError(fmt::format("a line is longer than {} bytes", kLongestLine));
      }
      line += static_cast<char>(next);
    }
  } catch (const std::ios_base::failure&) {
    throw ScriptError("cannot read the script: " + LastSystemReason());
  }
  if (next == std::char_traits<char>::eof() && line.empty()) {
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line;
}

class ScriptFile final : public LineSource {
 public:
  explicit ScriptFile(const std::filesystem::path& path) : path_(path) {
    // A folder opens as a stream that reads nothing on some systems, and a FIFO or a device
    // may never end; they are told apart before anything opens them.
    if (const std::optional<std::string> reason = WhyUnreadable(path)) {
      throw ScriptError("cannot open the script: " + *reason);
    }
    errno = 0;
    in_.open(path, std::ios::binary);
    if (!in_) {
      throw ScriptError("cannot open the script: " + LastSystemReason());
    }
  }
  std::optional<std::string> ReadLine() override { return ReadFrom(in_); }
  [[nodiscard]] std::string Name() const override { return path_.string(); }
  [[nodiscard]] std::filesystem::path BaseDirectory() const override {
    return std::filesystem::absolute(path_).parent_path();
  }

 private:
  std::filesystem::path path_;
  std::ifstream in_;
};

class StandardInput final : public LineSource {
 public:
  std::optional<std::string> ReadLine() override { return ReadFrom(std::cin); }
  [[nodiscard]] std::string Name() const override { return "<stdin>"; }
  [[nodiscard]] std::filesystem::path BaseDirectory() const override {
    return std::filesystem::current_path();
  }
};

}  // namespace

std::unique_ptr<LineSource> OpenScriptFile(const std::filesystem::path& path) {
  // An owner who tries a configuration file wants its verdict, not "unknown command".
  if (path.extension() == ".json" || path.extension() == ".JSON") {
    throw ScriptError(
        "this is a configuration file, not a script; did you mean check-config? "
        "(cradlebond-sandbox check-config " +
        path.string() + ")");
  }
  return std::make_unique<ScriptFile>(path);
}

std::unique_ptr<LineSource> StandardInputScript() { return std::make_unique<StandardInput>(); }

}  // namespace sandbox::prompt
