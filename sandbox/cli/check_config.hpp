#pragma once

#include <ostream>
#include <string>

namespace sandbox::cli {

// Reads `file` with the plugin's own configuration reader and prints the verdict to `out`: the
// four settings and what they mean, or the reader's error and what to change, each problem as
// FILE:LINE:COLUMN: so that editors jump to it; with `json`, the same as one JSON object. 0 when
// the plugin would start with this file, 1 when it would not or the file cannot be read.
int CheckConfig(const std::string& file, bool json, std::ostream& out);

}  // namespace sandbox::cli
