#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sandbox/check_config/config_types.hpp"
#include "sandbox/check_config/written_config.hpp"

// What check-config tells a server owner about a file, in their words, each point where an
// editor should jump to.
namespace sandbox::check_config {

// How the plugin's reader refused a file, kept once its document is gone.
struct ReaderRefusal {
  // kRead: the system could not read the file (`what` is its reason); kBounds: the file is
  // larger or deeper than any configuration, and was not parsed (`what` says which); kOther:
  // another failure of the reader's than the JSON library's; kUnfitValue: a value of the right
  // type that its setting cannot hold (a text too long, a number out of range).
  enum class Kind { kSyntax, kNumber, kSettings, kRead, kBounds, kOther, kUnfitValue };
  Kind kind = Kind::kSettings;
  std::string what;  // the reader's own text
  // The file's value and its "General", as the reader left them, shown short.
  std::string top_shown;
  std::optional<std::string> general_shown;
};

// Why the plugin's reader refused the file: its error first, at the place it names or at the
// setting it concerns, then what to change. A syntax error also gets the file's line to show
// with a mark, in `marked`.
std::vector<ConfigProblem> ExplainRefusal(const std::string& text, const WrittenConfig& written,
                                          const ReaderRefusal& refusal,
                                          std::optional<MarkedLine>& marked);

// What the reader passes over though the owner likely meant it to count: "General" or a
// setting in another letter case, a setting outside "General", an unknown key, a key given
// twice, a text that a U+0000 cuts short.
std::vector<ConfigProblem> LikelyMistakes(const WrittenConfig& written);

// What keeps players from imprinting, or takes their chat, in a file that starts: an empty
// command word, and the plugin's own warnings on the values (a blank or an unseen character in
// the word, a word without its mark, a group rule without a group).
std::vector<ConfigProblem> UnusableValues(const WrittenConfig& written, const ConfigValues& values);

}  // namespace sandbox::check_config
