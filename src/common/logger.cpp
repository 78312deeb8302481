#include "common/logger.hpp"

#include <spdlog/formatter.h>

#include "host/host_api.hpp"
#include "resident/resident_library.hpp"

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
  // The sinks keep the formatter after this library has gone, so it is the resident library's
  // (local time). Without that library the sinks keep the formatter they have: one made here
  // would leave this library's code in the host's sinks.
  if (std::unique_ptr<spdlog::formatter> formatter =
          ResidentLibrary::MakeLogFormatter("%D %R [%n][%l] %v")) {
    holder->set_formatter(std::move(formatter));
  }
  holder->flush_on(spdlog::level::info);
}

}  // namespace cradlebond
