/*
 * Supplies script lines from a file or from standard input behind one interface, each source with
 * a name for messages and a base folder. Both share one line reader, so line ends and the end of
 * input are treated alike.
 */
#include "sandbox/cli/line_source.hpp"

#include <fstream>
#include <iostream>

#include "sandbox/cli/file_reading.hpp"
#include "sandbox/cli/script_error.hpp"

namespace sandbox::cli {
namespace {

std::optional<std::string> ReadFrom(std::istream& in) {
  std::string line;
  // Fails only when nothing is left: a last line without a line end is still returned, and a blank
  // line comes back as an empty string, not nullopt.
  if (!std::getline(in, line)) {
    return std::nullopt;
  }
  // getline drops only the "\n", so a line ending in "\r\n" would otherwise keep its "\r" as part
  // of the last word.
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return line;
}

class ScriptFile final : public LineSource {
 public:
  explicit ScriptFile(const std::filesystem::path& path) : path_(path) {
    // A folder opens as a stream that reads nothing on some systems; it is told apart first.
    if (const std::optional<std::string> reason = WhyUnreadable(path, false)) {
      throw ScriptError("cannot open the script: " + *reason);
    }
    in_.open(path);
    if (!in_) {
      throw ScriptError("cannot open the script");
    }
  }
  std::optional<std::string> ReadLine() override { return ReadFrom(in_); }
  [[nodiscard]] std::string Name() const override { return path_.string(); }
  [[nodiscard]] std::filesystem::path BaseDirectory() const override {
    // Made absolute first, since a bare "a.txt" has an empty parent path; from /srv it gives
    // "/srv".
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
  return std::make_unique<ScriptFile>(path);
}

std::unique_ptr<LineSource> StandardInputScript() { return std::make_unique<StandardInput>(); }

}  // namespace sandbox::cli
