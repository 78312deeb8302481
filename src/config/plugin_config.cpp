#include "config/plugin_config.hpp"

#include <nlohmann/json.hpp>

#include "config/settings.hpp"
#include "platform/library_entry.hpp"

namespace cradlebond {
namespace {

// The parsed file the settings came from; lives for one library load.
nlohmann::json ConfigDocument PROCESS_VALUE(1);

}  // namespace

ConfigReadResult ReadConfig() {
  return ReadConfigFrom(ConfigFilePath(), PluginSettings, ConfigDocument);
}

}  // namespace cradlebond
