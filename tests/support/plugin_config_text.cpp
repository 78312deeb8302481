#include "plugin_config_text.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "config/settings.hpp"

std::string PluginConfigText(const PluginConfig& config, std::optional<std::string> admin_group) {
  // In the order of the settings' table, whose first rows PluginConfig's fields follow.
  static_assert(cradlebond::kSettings.size() >= 5);
  const std::array<std::optional<nlohmann::json>, 5> values = {
      config.require_group, config.group, config.allow_adults, config.command,
      admin_group ? std::optional<nlohmann::json>(*admin_group) : std::nullopt};
  nlohmann::json general = nlohmann::json::object();
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i]) {
      general[cradlebond::kSettings[i].key] = *values[i];
    }
  }
  return nlohmann::json{{cradlebond::kSettingsObject, general}}.dump(2);
}
