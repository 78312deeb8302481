#pragma once

#include "host/fstring.hpp"

namespace cradlebond {

// The four configured values. Written only while the plugin starts, read-only afterwards.
struct Settings {
  bool RequireGroupToImprint = false;
  FString AllowedGroup;
  bool AllowAdultImprinting = false;
  FString ImprintCommand;
};

// The plugin's one instance; lives for one library load.
extern Settings PluginSettings;

}  // namespace cradlebond
