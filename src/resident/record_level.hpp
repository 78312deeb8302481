#pragma once

#include <cstdint>

namespace cradlebond::resident {

// The level of a record, for the plugin's records and for those the resident library keeps for
// it (keep_record): it crosses the resident interface, so its values are fixed.
enum class RecordLevel : std::int32_t { kInfo = 0, kWarning = 1, kError = 2 };

}  // namespace cradlebond::resident
