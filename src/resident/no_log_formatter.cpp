#include "resident/log_formatter.hpp"

namespace cradlebond::resident {

// A host of spdlog 0.16 gives its sinks finished text: the plugin's logger formats its records
// itself, so there is nothing to make (the record writer's logger formats its own).
void MakeLogFormatter(const char* /*pattern*/, std::unique_ptr<spdlog::formatter>* /*formatter*/) {}

}  // namespace cradlebond::resident
