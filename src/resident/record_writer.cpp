#include "resident/record_writer.hpp"

#include <spdlog/logger.h>

#include <memory>
#include <mutex>

#include "host/host_api.hpp"
#include "resident/host_level.hpp"

namespace cradlebond::resident {
namespace {

// Never destroyed: a thread may write a record after its hold while the process exits.
struct Writer {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> logger;  // guarded by `mutex`
};

Writer& TheWriter() {
  static auto* writer = new Writer();
  return *writer;
}

}  // namespace

void MakeRecordWriter(const char* logger_name, [[maybe_unused]] const char* pattern) {
  auto& sinks = GetLogSinks();
  auto logger = std::make_shared<spdlog::logger>(logger_name, sinks.begin(), sinks.end());
#if defined(CRADLEBOND_SPDLOG_0_16)
  logger->set_pattern(pattern);
#endif
  // As the plugin's logger: each record reaches the owner even if the server then stops.
  logger->flush_on(spdlog::level::info);
  Writer& writer = TheWriter();
  const std::lock_guard lock(writer.mutex);
  // The earlier logger is released after the lock, when `logger` goes.
  writer.logger.swap(logger);
}

void WriteRecord(RecordLevel level, const std::string& text) {
  std::shared_ptr<spdlog::logger> logger;
  {
    Writer& writer = TheWriter();
    const std::lock_guard lock(writer.mutex);
    logger = writer.logger;
  }
  if (logger) {
    // The text alone, never as a format: the plugin finished it.
    logger->log(HostLevel(level), text.c_str());
  }
}

}  // namespace cradlebond::resident
