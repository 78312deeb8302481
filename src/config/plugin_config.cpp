#include "config/plugin_settings.hpp"
#include "config/read_config.hpp"

namespace cradlebond {

void ReadConfig() { ReadConfigFrom(ConfigFilePath(), PluginSettings, ConfigDocument); }

}  // namespace cradlebond
