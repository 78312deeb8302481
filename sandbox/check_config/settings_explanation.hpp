#pragma once

#include <ostream>

#include "sandbox/check_config/config_types.hpp"

namespace sandbox::check_config {

// What the settings mean for the players, one point a line, in a server owner's words.
void ExplainSettings(const ConfigValues& settings, std::ostream& out);

}  // namespace sandbox::check_config
