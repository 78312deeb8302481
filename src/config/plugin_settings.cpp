#include "config/plugin_settings.hpp"

#include "platform/library_entry.hpp"

namespace cradlebond {

// Holds AllowedGroup before ImprintCommand, so ImprintCommand is released first.
Settings PluginSettings PROCESS_VALUE(5);

}  // namespace cradlebond
