#pragma once

#include <optional>
#include <string>

// The plugin's settings as a test writes them; a field left out keeps what a test most often
// wants, no group rule and the word "/imprint".
struct PluginConfig {
  bool require_group = false;
  std::string group;
  bool allow_adults = false;
  std::string command = "/imprint";
};

// The optional keys after AdminGroup; none: the file leaves them out.
struct LaterKeys {
  std::optional<int> cooldown_seconds;
  std::optional<bool> log_imprints;
};

// The plugin's configuration file with these settings, as an owner writes it.
// `admin_group`: the optional key too, when given.
std::string PluginConfigText(const PluginConfig& config,
                             std::optional<std::string> admin_group = std::nullopt,
                             const LaterKeys& later = {});
