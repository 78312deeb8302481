// The one unit of the plugin that includes the logging library: Debian's 1.x in the sandbox's
// builds, or, with CRADLEBOND_SPDLOG_0_16, the 0.16 that a live host is built with and hands
// out. The two differ in who formats a record. In 1.x each sink holds a formatter, which it
// keeps after this library has gone, so that formatter is the resident library's. In 0.16 the
// logger formats with its own pattern and hands the sinks finished text; they hold no formatter.
#include "common/log_record.hpp"

#include <spdlog/logger.h>

#include <memory>

#include "common/shown_text.hpp"
#include "host/host_api.hpp"
#include "resident/host_level.hpp"
#include "resident/resident_handle.hpp"

#if defined(CRADLEBOND_SPDLOG_0_16)
// 1.x's common.h, which its logger.h includes, defines SPDLOG_INLINE from 1.4 on.
#if defined(SPDLOG_VER_MAJOR) || defined(SPDLOG_INLINE)
#error "spdlog 1.x headers in a CRADLEBOND_SPDLOG_0_16 build: put the host's Logger folder first"
#endif
#else
#include <spdlog/formatter.h>
#include <spdlog/version.h>

#if !defined(SPDLOG_VER_MAJOR) || SPDLOG_VER_MAJOR < 1
#error "spdlog before 1.0 without CRADLEBOND_SPDLOG_0_16 (cmake/CradlebondLiveHost.cmake sets it)"
#endif
#endif

namespace cradlebond {
namespace {

constexpr const char* kLoggerName = "Cradlebond";
// Times in local time: the resident library's formatter asks for it, and 0.16's logger keeps it
// by default.
constexpr const char* kLogPattern = "%D %R [%n][%l] %v";

// Made on first use, by the first load, so it is the last value built and the first released.
std::shared_ptr<spdlog::logger>& LoggerHolder() {
  static std::shared_ptr<spdlog::logger> holder;
  return holder;
}

// The resident library of this load, which writes the records made inside a hold of its load
// lock; null without one, and then the plugin holds no such lock.
constinit const ResidentHandle* record_keeper = nullptr;

#if defined(CRADLEBOND_SPDLOG_0_16)
void GivePattern(spdlog::logger& logger, const ResidentHandle* /*resident_library*/) {
  logger.set_pattern(kLogPattern);
}
#else
// A formatter made here would leave this library's code in the host's sinks; without the
// resident library's the sinks keep the one they have.
void GivePattern(spdlog::logger& logger, const ResidentHandle* resident_library) {
  std::unique_ptr<spdlog::formatter> formatter;
  if (resident_library != nullptr) {
    resident_library->MakeLogFormatter(kLogPattern, formatter);
  }
  if (formatter) {
    logger.set_formatter(std::move(formatter));
  }
}
#endif

}  // namespace

void CreatePluginLogger(const ResidentHandle* resident_library) {
  std::shared_ptr<spdlog::logger>& holder = LoggerHolder();
  auto& sinks = GetLogSinks();
  // Made directly rather than through spdlog's registry: the name must stay free for the next
  // load of the library, and the registry would outlive it.
  holder = std::make_shared<spdlog::logger>(kLoggerName, sinks.begin(), sinks.end());
  GivePattern(*holder, resident_library);
  holder->flush_on(spdlog::level::info);
  if (resident_library != nullptr) {
    resident_library->MakeRecordWriter(kLoggerName, kLogPattern);
  }
  record_keeper = resident_library;
}

void WriteLogRecord(RecordLevel level, const std::string& text) {
  // A record quotes what came from outside (a file, a peer's answer): a log viewer must show it
  // as it is, never act on a control character, and a line break must not forge a record. The
  // texts that quote escape it already; this holds for every other.
  const std::string shown = ShownText(text);
  // Inside a task or callback an unload may be waiting for this thread inside the system loader,
  // which the record's way may need; and once the hold ends this library may be unmapped at once.
  // So the resident library keeps the record and writes it after the hold.
  if (record_keeper != nullptr && record_keeper->HoldsLoadLock()) {
    record_keeper->KeepRecord(level, shown);
    return;
  }
  if (const std::shared_ptr<spdlog::logger>& logger = LoggerHolder()) {
    // The text alone, never as a format: it is finished, and may hold braces or percent signs.
    logger->log(resident::HostLevel(level), shown.c_str());
  }
}

}  // namespace cradlebond
