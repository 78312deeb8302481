#include "resident/log_formatter.hpp"

namespace resident {

// A host of spdlog 0.16 gives its sinks finished text: the plugin's logger formats its records
// itself, so there is nothing to make, and this library includes no logging library at all.
void MakeLogFormatter(const char* /*pattern*/, std::unique_ptr<spdlog::formatter>* /*formatter*/) {}

}  // namespace resident
