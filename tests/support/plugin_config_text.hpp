#pragma once

#include <string>

// The plugin's configuration file with these four settings, as an owner writes it.
std::string PluginConfigText(bool require_group, const std::string& group, bool allow_adults,
                             const std::string& command);
