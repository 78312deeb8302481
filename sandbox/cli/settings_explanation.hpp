#pragma once

#include <ostream>

#include "config/plugin_settings.hpp"

namespace sandbox::cli {

// What the settings mean for the players, one point a line, in a server owner's words.
void ExplainSettings(const cradlebond::Settings& settings, std::ostream& out);

}  // namespace sandbox::cli
