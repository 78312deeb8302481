#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "config/settings.hpp"

namespace cradlebond {

// Where the plugin's configuration file lives below the host's current directory.
inline constexpr const char* kConfigFileSuffix = "/ArkApi/Plugins/Cradlebond/config.json";

// The host's current directory followed by kConfigFileSuffix.
std::string ConfigFilePath();

// What became of the file when the settings were not taken from it. None of these is an error:
// the settings keep their values. Only an absent file is what an owner may well mean.
enum class ConfigFileState {
  kRead,             // the file was read into the settings
  kAbsent,           // nothing at the path
  kNotARegularFile,  // something at the path that is no file; never opened
  kUnreadable,       // a file, or what the system could not tell, that could not be opened
};

struct ConfigReadResult {
  ConfigFileState state = ConfigFileState::kRead;
  // kNotARegularFile: what is there ("a folder", "a FIFO", ...); kUnreadable: the system's
  // reason. Empty otherwise.
  std::string detail;
};

// Reads the file at `path` into `settings`, through `document`. A path that holds no regular
// file is never opened, since opening a FIFO or a device may block for good; it changes
// nothing, as does a file that cannot be opened, and the result says which. Otherwise each
// setting is stored as soon as it has been read, and the first bad value ends the read with
// the JSON library's exception (parse_error, type_error or out_of_range), the file closed.
ConfigReadResult ReadConfigFrom(const std::string& path, Settings& settings,
                                nlohmann::json& document);

}  // namespace cradlebond
