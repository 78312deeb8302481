#pragma once

#include <nlohmann/json.hpp>

#include "host/fstring.hpp"

namespace cradlebond {

// The four configured values. Written only while the plugin starts, read-only afterwards.
struct Settings {
  bool RequireGroupToImprint = false;
  FString AllowedGroup;
  bool AllowAdultImprinting = false;
  FString ImprintCommand;
};

// The plugin's one instance, and the parsed file it came from; both live for one library load.
extern Settings PluginSettings;
extern nlohmann::json ConfigDocument;

}  // namespace cradlebond
