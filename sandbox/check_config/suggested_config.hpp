#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "sandbox/check_config/config_types.hpp"
#include "sandbox/check_config/written_config.hpp"

namespace sandbox::check_config {

struct Suggestion {
  // A file that the plugin would start with; none when nothing of the owner's could be read.
  std::optional<nlohmann::ordered_json> file;
  // A note on each slip of the file read through as meant.
  std::vector<ConfigProblem> read_through;
  // One note for each value filled in rather than kept, at the place `written` gives it.
  std::vector<ConfigProblem> filled_in;
};

// Whether the suggestion can take what `member` holds as the setting's value: `written` is read
// with it for SuggestedConfig.
bool SuggestionKeeps(const cradlebond::Setting& setting, const WrittenMember& member);

// What the owner meant in `text` (the refused file's bytes, taken over), kept wherever that is
// plain: a file in UTF-16 or Windows-1252 read as such, the slips of ReadThroughSlips read
// through, True and "true", "yes", "on" and 1 taken for true, a number where a text belongs taken
// as its text, a setting in another letter case, misspelt, outside "General" or in a misspelt
// "General" taken as meant. A value the reading never reached is said to be so, not missing.
// `written` is `text` read with SuggestionKeeps; only what was meant, where it differs from what
// was written, is read again.
Suggestion SuggestedConfig(std::string text, const WrittenConfig& written);

}  // namespace sandbox::check_config
