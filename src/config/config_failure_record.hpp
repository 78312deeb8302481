#pragma once

#include <string>
#include <string_view>

namespace cradlebond {

// The error record of a start that the configuration file ended, naming the file and what the
// reader said about it.
std::string ConfigFailureRecord(const std::string& path, std::string_view what);

}  // namespace cradlebond
