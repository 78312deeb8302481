/*
 * Builds finished warning texts from a read's outcome or a path; it neither opens files nor logs.
 */
#include "config/config_warnings.hpp"

namespace cradlebond {

std::optional<std::string> ConfigFileWarning(const std::string& path,
                                             const ConfigReadResult& result) {
  switch (result.state) {
    case ConfigFileState::kNotARegularFile:
      // The detail sits mid-sentence, as in "is a folder, not a regular file", so it needs its
      // article and no full stop.
      return "Configuration not read: " + path + " is " + result.detail +
             ", not a regular file, so Cradlebond starts as without a configuration file. Put "
             "the configuration file in its place and start the plugin again.";
    case ConfigFileState::kUnreadable:
      return "Configuration not read: cannot open " + path + ": " + result.detail +
             ". Cradlebond starts as without a configuration file. Let the server read the file "
             "and start the plugin again.";
    // An absent file gives nullopt just as a read one does, so callers must check the state to
    // tell them apart.
    case ConfigFileState::kRead:
    case ConfigFileState::kAbsent:
      break;
  }
  return std::nullopt;
}

std::string NoCommandWordWarning(const std::string& path) {
  return "The imprint command is off: no command word is configured. Set \"ImprintCommand\" in " +
         path + " and start the plugin again.";
}

}  // namespace cradlebond
