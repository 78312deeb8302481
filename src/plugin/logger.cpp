#include "plugin/logger.hpp"

#include <spdlog/pattern_formatter.h>

#include "host/host_api.hpp"

namespace cradlebond {

std::shared_ptr<spdlog::logger>& LoggerHolder() {
  static std::shared_ptr<spdlog::logger> holder;
  return holder;
}

void CreatePluginLogger() {
  std::shared_ptr<spdlog::logger>& holder = LoggerHolder();
  auto& sinks = GetLogSinks();
  // Made directly rather than through spdlog's registry: the name must stay free for the next
  // load of the library, and the registry would outlive it.
  holder = std::make_shared<spdlog::logger>("Cradlebond", sinks.begin(), sinks.end());
  holder->set_pattern("%D %R [%n][%l] %v", spdlog::pattern_time_type::local);
  holder->flush_on(spdlog::level::info);
}

}  // namespace cradlebond
