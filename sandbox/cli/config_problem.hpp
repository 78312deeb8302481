#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/cli/config_verdict.hpp"
#include "sandbox/cli/written_config.hpp"

// What check-config tells a server owner about a file, in their words, each point where an
// editor should jump to.
namespace sandbox::cli {

// Why the plugin's reader refused the file: its error first, at the place it names or at the
// setting it concerns, then what to change. `document` is the value as the reader left it; a
// syntax error also gets the file's line to show with a mark, in `marked`.
std::vector<ConfigProblem> ExplainRefusal(const std::string& text, const WrittenConfig& written,
                                          const std::exception& error,
                                          const nlohmann::json& document,
                                          std::optional<MarkedLine>& marked);

// What the reader passes over though the owner likely meant it to count: "General" or a
// setting in another letter case, a setting outside "General", an unknown key, a key given
// twice, a text that a U+0000 cuts short.
std::vector<ConfigProblem> LikelyMistakes(const WrittenConfig& written);

// What keeps players from imprinting in a file that starts: an empty command word, one with a
// space, a group rule without a group.
std::vector<ConfigProblem> UnusableValues(const WrittenConfig& written, const ConfigValues& values);

// A file that the plugin would start with, keeping every setting the owner wrote that can be
// read (also where the letter case or the place was wrong), the others at their usual values.
nlohmann::ordered_json SuggestedConfig(const WrittenConfig& written);

}  // namespace sandbox::cli
