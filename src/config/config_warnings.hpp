#pragma once

#include <optional>
#include <string>

#include "config/read_config.hpp"

namespace cradlebond {

// The warning record for a configuration file that is there but was not read, or nullopt when
// there is nothing to warn of (read, or absent).
std::optional<std::string> ConfigFileWarning(const std::string& path,
                                             const ConfigReadResult& result);

// The warning record for a start without a command word; `path` is where the file is expected.
std::string NoCommandWordWarning(const std::string& path);

}  // namespace cradlebond
