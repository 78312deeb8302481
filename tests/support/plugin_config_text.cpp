/*
 * Builds the JSON text of a plugin configuration from a test's settings, taking each key from the
 * settings table by position and leaving out optional values that were not given.
 */
#include "plugin_config_text.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>

#include "config/settings.hpp"

std::string PluginConfigText(const PluginConfig& config, std::optional<std::string> admin_group,
                             const LaterKeys& later) {
  // In the order of the settings' table, whose first rows PluginConfig's fields follow.
  static_assert(cradlebond::kSettings.size() >= 7);
  const auto optional = [](const auto& value) {
    return value ? std::optional<nlohmann::json>(*value) : std::nullopt;
  };
  const std::array<std::optional<nlohmann::json>, 7> values = {
      config.require_group,        config.group,
      config.allow_adults,         config.command,
      optional(admin_group),       optional(later.cooldown_seconds),
      optional(later.log_imprints)};
  nlohmann::json general = nlohmann::json::object();
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Presence decides, not the value: a cooldown of 0 or an empty group is still written, and
    // only an unset optional drops its key.
    if (values[i]) {
      general[cradlebond::kSettings[i].key] = *values[i];
    }
  }
  return nlohmann::json{{cradlebond::kSettingsObject, general}}.dump(2);
}
