#include "resident/log_formatter.hpp"

#include <spdlog/pattern_formatter.h>

namespace cradlebond::resident {

void MakeLogFormatter(const char* pattern, std::unique_ptr<spdlog::formatter>* formatter) {
  *formatter =
      std::make_unique<spdlog::pattern_formatter>(pattern, spdlog::pattern_time_type::local);
}

}  // namespace cradlebond::resident
