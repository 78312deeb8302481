#include "sandbox/host/host_logger.hpp"

#include <spdlog/logger.h>

#include <memory>

#include "host/host_api.hpp"

namespace sandbox {

void WriteHostRecord(spdlog::level::level_enum level, std::string_view text) {
  // Sets no pattern of its own: records go out as the sinks' current formatter makes them.
  static const std::shared_ptr<spdlog::logger> logger = [] {
    auto& sinks = GetLogSinks();
    auto made = std::make_shared<spdlog::logger>("ArkApi", sinks.begin(), sinks.end());
    made->set_level(spdlog::level::trace);
    return made;
  }();
  logger->log(level, spdlog::string_view_t(text.data(), text.size()));
}

}  // namespace sandbox
