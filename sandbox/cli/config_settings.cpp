/*
 * Turns entries of the plugin's settings table into the wording and JSON text that check-config
 * shows an owner.
 */
#include "sandbox/cli/config_settings.hpp"

namespace sandbox::cli {

using cradlebond::Setting;

std::string Qualified(const Setting& setting) {
  return std::string(cradlebond::kSettingsObject) + "." + setting.key;
}

std::string Wanted(const Setting& setting) {
  if (setting.type == nlohmann::json::value_t::boolean) {
    return "true or false";
  }
  return "a text in double quotes, such as " + std::string(setting.example);
}

std::string FilledIn(const Setting& setting) {
  // Compared by address, so `setting` must be the table's own entry; a copy would get `initial`
  // even for the command word.
  const bool command_word =
      &setting == &cradlebond::SettingOf(&cradlebond::Settings::ImprintCommand);
  return std::string(command_word ? setting.example : setting.initial);
}

std::string AllKeys() {
  std::string keys;
  for (std::size_t i = 0; i < cradlebond::kSettings.size(); ++i) {
    const bool last = i + 1 == cradlebond::kSettings.size();
    // The first key is tested before the last, so a table of one key gets no separator.
    keys += (i == 0 ? "" : last ? " and " : ", ") + std::string(cradlebond::kSettings[i].key);
  }
  return keys;
}

}  // namespace sandbox::cli
