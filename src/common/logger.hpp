#pragma once

#include <fmt/format.h>

#include <utility>

#include "common/log_record.hpp"

// The plugin's records, formatted here with the plugin's own formatting library; only the
// finished text reaches the host's logging library.
namespace cradlebond {

template <class... Args>
void LogInfo(fmt::format_string<Args...> format, Args&&... args) {
  WriteLogRecord(RecordLevel::kInfo, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void LogWarning(fmt::format_string<Args...> format, Args&&... args) {
  WriteLogRecord(RecordLevel::kWarning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void LogError(fmt::format_string<Args...> format, Args&&... args) {
  WriteLogRecord(RecordLevel::kError, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace cradlebond
