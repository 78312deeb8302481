#pragma once

#include <spdlog/formatter.h>
#include <spdlog/logger.h>

#include <memory>
#include <utility>

namespace cradlebond {

// The plugin's logger "Cradlebond" over the host's shared sinks, created by Load and kept until
// the library unloads. Made on first use, so it is the last value built and the first released.
std::shared_ptr<spdlog::logger>& LoggerHolder();

// The logger's pattern, times in local time.
inline constexpr const char* kLogPattern = "%D %R [%n][%l] %v";

// Replaces the held logger with a new one over the host's sinks, giving them `formatter` (made
// with kLogPattern). The sinks keep their formatter after this library has gone, so it must be
// the resident library's; null leaves the sinks' own.
void CreatePluginLogger(std::unique_ptr<spdlog::formatter> formatter);

template <class... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
  if (const auto& logger = LoggerHolder()) {
    logger->info(format, std::forward<Args>(args)...);
  }
}

template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
  if (const auto& logger = LoggerHolder()) {
    logger->warn(format, std::forward<Args>(args)...);
  }
}

template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
  if (const auto& logger = LoggerHolder()) {
    logger->error(format, std::forward<Args>(args)...);
  }
}

}  // namespace cradlebond
