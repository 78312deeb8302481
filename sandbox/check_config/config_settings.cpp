/*
 * Turns the rows of cradlebond::kSettings into words for messages and values for a suggested file.
 * The key lists are taken from that table, and NearestSetting guesses among the names SettingNames
 * collects.
 */
#include "sandbox/check_config/config_settings.hpp"

#include "sandbox/common/nearest_word.hpp"

namespace sandbox::check_config {

using cradlebond::Setting;

std::string Wanted(const Setting& setting) {
  if (setting.type == nlohmann::json::value_t::boolean) {
    return "true or false";
  }
  return "a text in double quotes, such as " + std::string(setting.example);
}

std::string FilledIn(const Setting& setting) {
  // The row is recognised by its address, not by its key, so callers must pass the table's own
  // row; a copy of it would get `initial`.
  const bool command_word =
      &setting == &cradlebond::SettingOf(&cradlebond::Settings::ImprintCommand);
  return std::string(command_word ? setting.example : setting.initial);
}

const std::vector<std::string>& SettingNames() {
  // Built on the first call and kept, so the reference stays valid.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> keys;
    for (const Setting& setting : cradlebond::kSettings) {
      keys.emplace_back(setting.key);
    }
    return keys;
  }();
  return names;
}

std::optional<std::string> NearestSetting(std::string_view key) {
  // Longer keys are no one's typing mistake, and the edit distance of a huge key costs too much.
  constexpr std::size_t kLongestGuessedKey = 64;
  return key.size() <= kLongestGuessedKey ? NearestWord(key, SettingNames()) : std::nullopt;
}

std::string AllKeys() {
  std::string keys;
  for (std::size_t i = 0; i < cradlebond::kSettings.size(); ++i) {
    const bool last = i + 1 == cradlebond::kSettings.size();
    // Keys A, B, C give "A", then ", B", then " and C".
    keys += (i == 0 ? "" : last ? " and " : ", ") + std::string(cradlebond::kSettings[i].key);
  }
  return keys;
}

}  // namespace sandbox::check_config
