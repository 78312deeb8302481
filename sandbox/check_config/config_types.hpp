#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/read_config.hpp"
#include "config/settings.hpp"

// What every part of check-config speaks in: places in the owner's file, the problems found
// there and the values the plugin would use.
namespace sandbox::check_config {

// A place in a file as editors count it: lines and byte columns from 1.
struct FilePosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

// kError: the start fails; kNote: why, or what else to know; kWarning: the plugin starts, but
// likely not as the owner meant.
enum class Severity { kError, kNote, kWarning };

// As the report and the JSON object spell it: "error", "note", "warning".
std::string_view SeverityName(Severity severity);

// One thing to tell the owner about the file, where an editor should jump to for it.
struct ConfigProblem {
  std::optional<FilePosition> at;  // none: the file as a whole
  Severity severity;
  std::string text;          // what is wrong
  std::string hint = {};     // what to do about it; may be empty
  std::string setting = {};  // "General.KEY", where it concerns one setting
  std::string file = {};     // the file `at` is in, where that is not the verdict's
};

// A file may hold a million mistakes of a kind; the owner needs the first few and their count.
inline constexpr std::size_t kShownOfAKind = 5;

// The problems of one kind: the first few, then one line that counts the rest, at the first
// of them.
class OfAKind {
 public:
  explicit OfAKind(const char* rest, std::size_t shown = kShownOfAKind)
      : rest_(rest), most_shown_(shown) {}

  // `make` makes the problem at `at`, only when it is shown: naming the nearest setting for a
  // million keys would cost seconds.
  template <typename Make>
  void Add(const std::optional<FilePosition>& at, Make make) {
    if (shown_.size() < most_shown_) {
      shown_.push_back(make());
    } else if (more_++ == 0) {
      first_more_ = at;
    }
  }

  // `count` more after those added, none of them shown: only their number is known.
  void AddUnshown(std::size_t count) { more_ += count; }

  void MoveTo(std::vector<ConfigProblem>& out);

 private:
  const char* rest_;
  std::size_t most_shown_;
  std::vector<ConfigProblem> shown_;
  std::size_t more_ = 0;
  std::optional<FilePosition> first_more_;
};

// The line of the file that a syntax error names, for showing it with a mark.
struct MarkedLine {
  std::size_t number;
  std::string text;
  std::size_t column;
};

// The settings as the plugin would use them, by key in the reader's order: a boolean, or a
// text in UTF-8; the notices' texts in an object "Messages", by key.
struct ConfigValues {
  nlohmann::ordered_json by_key = nlohmann::ordered_json::object();
  // The warnings the plugin writes to the server's log when it starts with these values.
  std::vector<cradlebond::ValueWarning> warnings = {};

  [[nodiscard]] bool Flag(bool cradlebond::Settings::*field) const;
  [[nodiscard]] bool Flag(std::optional<bool> cradlebond::Settings::*field) const;
  [[nodiscard]] std::int64_t Number(std::optional<std::int32_t> cradlebond::Settings::*field) const;
  [[nodiscard]] const std::string& Text(std::optional<FString> cradlebond::Settings::*field) const;
  [[nodiscard]] const std::string& Text(FString cradlebond::Settings::*field) const;
};

}  // namespace sandbox::check_config
