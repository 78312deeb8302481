#include "plugin_config_text.hpp"

#include <array>
#include <nlohmann/json.hpp>

#include "config/settings.hpp"

std::string PluginConfigText(const PluginConfig& config) {
  // In the order of the settings' table, which PluginConfig's fields follow.
  static_assert(cradlebond::kSettings.size() == 4);
  const std::array<nlohmann::json, 4> values = {config.require_group, config.group,
                                                config.allow_adults, config.command};
  nlohmann::json general = nlohmann::json::object();
  for (std::size_t i = 0; i < values.size(); ++i) {
    general[cradlebond::kSettings[i].key] = values[i];
  }
  return nlohmann::json{{cradlebond::kSettingsObject, general}}.dump(2);
}
