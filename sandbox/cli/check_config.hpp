#pragma once

#include <filesystem>
#include <ostream>

namespace sandbox::cli {

// Reads `file` with the plugin's own configuration reader and prints the four settings, or the
// reader's error. 0 when the plugin would start with this file, 1 when it would not.
int CheckConfig(const std::filesystem::path& file, std::ostream& out, std::ostream& notes);

}  // namespace sandbox::cli
