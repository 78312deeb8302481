#pragma once

// For the units that include the host's logging library (whichever version of it the build
// takes): the one translation of a record's level into that library's.
#include <spdlog/logger.h>

#include "resident/record_level.hpp"

namespace cradlebond::resident {

inline spdlog::level::level_enum HostLevel(RecordLevel level) {
  switch (level) {
    case RecordLevel::kInfo:
      return spdlog::level::info;
    case RecordLevel::kWarning:
      return spdlog::level::warn;
    case RecordLevel::kError:
      break;
  }
  return spdlog::level::err;
}

}  // namespace cradlebond::resident
