#include "config/plugin_settings.hpp"
#include "config/read_config.hpp"

namespace cradlebond {

ConfigReadResult ReadConfig() {
  return ReadConfigFrom(ConfigFilePath(), PluginSettings, ConfigDocument);
}

}  // namespace cradlebond
