#pragma once

#include "config/read_config.hpp"

namespace cradlebond {

// Reads the plugin's own file (ConfigFilePath) into PluginSettings.
ConfigReadResult ReadConfig();

}  // namespace cradlebond
