/*
 * Answers questions about the plugin's settings from its own table: how to describe a value,
 * whether one fits, what to suggest and which key was meant. Descriptions, key lists and lookups
 * are derived from the rows, so a new row shows up in them without a change here.
 */
#include "sandbox/check_config/config_settings.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "sandbox/common/nearest_word.hpp"

namespace sandbox::check_config {

using cradlebond::Setting;

std::string Wanted(const Setting& setting) {
  if (setting.type == nlohmann::json::value_t::boolean) {
    return "true or false";
  }
  if (setting.type == nlohmann::json::value_t::number_integer) {
    return "a whole number from 0 to " + std::to_string(setting.most) + ", such as " +
           std::string(setting.example);
  }
  // A longest of 0 means no limit, and the phrase is then left out.
  const std::string most =
      setting.longest == 0 ? "" : " of at most " + std::to_string(setting.longest) + " characters";
  return "a text in double quotes" + most + ", such as " + std::string(setting.example);
}

bool Fits(const Setting& setting, nlohmann::json::value_t type, const nlohmann::json& value) {
  if (setting.type == nlohmann::json::value_t::number_integer) {
    // The value's own kind is tested, not for equality with the setting's type, because the JSON
    // library stores a parsed 5 as unsigned, which is not number_integer. NumberRefusal then
    // decides on the number itself.
    return !value.is_null() && value.is_number() && !cradlebond::NumberRefusal(setting, value);
  }
  return type == setting.type;
}

std::string FilledIn(const Setting& setting) {
  // Compares addresses, so the caller must pass the table's own row; a copy would get the initial
  // value.
  const bool command_word =
      &setting == &cradlebond::SettingOf(&cradlebond::Settings::ImprintCommand);
  return std::string(command_word ? setting.example : setting.initial);
}

const std::vector<std::string>& SettingNames(cradlebond::SettingsObject object) {
  // Built once, at the first call, and kept until the program ends, so the returned references
  // stay valid.
  static const std::array<std::vector<std::string>, cradlebond::kSettingsObjects.size()> names =
      [] {
        std::array<std::vector<std::string>, cradlebond::kSettingsObjects.size()> keys;
        for (const Setting& setting : cradlebond::kSettings) {
          keys[static_cast<std::size_t>(setting.object)].emplace_back(setting.key);
        }
        return keys;
      }();
  return names[static_cast<std::size_t>(object)];
}

const Setting* SettingRow(std::string_view key, cradlebond::SettingsObject object) {
  // The key must match exactly, letter case included.
  const auto* found = std::find_if(
      cradlebond::kSettings.begin(), cradlebond::kSettings.end(),
      [&](const Setting& setting) { return setting.object == object && key == setting.key; });
  return found == cradlebond::kSettings.end() ? nullptr : found;
}

std::optional<std::string> NearestSetting(std::string_view key, cradlebond::SettingsObject object) {
  // Longer keys are no one's typing mistake, and the edit distance of a huge key costs too much.
  constexpr std::size_t kLongestGuessedKey = 64;
  return key.size() <= kLongestGuessedKey ? NearestWord(key, SettingNames(object)) : std::nullopt;
}

std::string AllKeys(cradlebond::SettingsObject object) {
  const std::vector<std::string>& names = SettingNames(object);
  std::string keys;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool last = i + 1 == names.size();
    keys += (i == 0 ? "" : last ? " and " : ", ") + names[i];
  }
  return keys;
}

}  // namespace sandbox::check_config
