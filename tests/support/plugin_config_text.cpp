/*
 * Builds the configuration file's JSON text by pairing the arguments with the keys of kSettings by
 * position, so the two orders must stay the same.
 */
#include "plugin_config_text.hpp"

#include <array>
#include <nlohmann/json.hpp>

#include "config/settings.hpp"

std::string PluginConfigText(bool require_group, const std::string& group, bool allow_adults,
                             const std::string& command) {
  // In the order of the settings' table, which the parameters follow.
  static_assert(cradlebond::kSettings.size() == 4);
  const std::array<nlohmann::json, 4> values = {require_group, group, allow_adults, command};
  nlohmann::json general = nlohmann::json::object();
  for (std::size_t i = 0; i < values.size(); ++i) {
    general[cradlebond::kSettings[i].key] = values[i];
  }
  // nlohmann::json keeps object keys sorted, so the text lists them by name.
  return nlohmann::json{{cradlebond::kSettingsObject, general}}.dump(2);
}
