#include "plugin_config_text.hpp"

#include <nlohmann/json.hpp>

std::string PluginConfigText(bool require_group, const std::string& group, bool allow_adults,
                             const std::string& command) {
  const nlohmann::json config = {{"General",
                                  {{"RequireGroupToImprint", require_group},
                                   {"AllowedGroup", group},
                                   {"AllowAdultImprinting", allow_adults},
                                   {"ImprintCommand", command}}}};
  return config.dump(2);
}
