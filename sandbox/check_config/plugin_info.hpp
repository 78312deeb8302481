#pragma once

#include <string>
#include <vector>

#include "sandbox/check_config/config_types.hpp"

namespace sandbox::check_config {

// The plugin host reads this file beside a plugin's library, if there is one, for the plugin's
// name and version; one that is not JSON makes it refuse to load the plugin.
inline constexpr const char* kPluginInfoName = "PluginInfo.json";

// Why the host could not read `file` as JSON, naming it: an error when it is not JSON, since the
// host then refuses the plugin, a warning when it cannot be read; none when there is no such file
// or it is valid JSON. Only a regular file of a few kilobytes is read, so that a FIFO
// or a device never holds check-config up.
std::vector<ConfigProblem> PluginInfoProblems(const std::string& file);

}  // namespace sandbox::check_config
