#include "common/logger.hpp"

#include <spdlog/formatter.h>

#include "host/host_api.hpp"

namespace cradlebond {

std::shared_ptr<spdlog::logger>& LoggerHolder() {
  static std::shared_ptr<spdlog::logger> holder;
  return holder;
}

void CreatePluginLogger(std::unique_ptr<spdlog::formatter> formatter) {
  std::shared_ptr<spdlog::logger>& holder = LoggerHolder();
  auto& sinks = GetLogSinks();
  // Made directly rather than through spdlog's registry: the name must stay free for the next
  // load of the library, and the registry would outlive it.
  holder = std::make_shared<spdlog::logger>("Cradlebond", sinks.begin(), sinks.end());
  // Without a formatter from the resident library the sinks keep the one they have: one made
  // here would leave this library's code in the host's sinks.
  if (formatter) {
    holder->set_formatter(std::move(formatter));
  }
  holder->flush_on(spdlog::level::info);
}

}  // namespace cradlebond
