#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "config/plugin_settings.hpp"

namespace cradlebond {

// Where the plugin's configuration file lives below the host's current directory.
inline constexpr const char* kConfigFileSuffix = "/ArkApi/Plugins/Cradlebond/config.json";

// The host's current directory followed by kConfigFileSuffix.
std::string ConfigFilePath();

// Reads the file at `path` into `settings`, through `document`. A file that cannot be opened
// changes nothing and is no error. Otherwise each setting is stored as soon as it has been
// read, and the first bad value ends the read with the JSON library's exception (parse_error,
// type_error or out_of_range), the file closed.
void ReadConfigFrom(const std::string& path, Settings& settings, nlohmann::json& document);

// Reads the plugin's own file into PluginSettings through ConfigDocument.
void ReadConfig();

}  // namespace cradlebond
