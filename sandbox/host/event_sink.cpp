/*
 * Turns an spdlog record into a LogRecord for the current session, carrying the raw payload as
 * well as the formatted line; without a session the record is dropped.
 */
#include "sandbox/host/event_sink.hpp"

#include <string>

#include "sandbox/host/session.hpp"

namespace sandbox {

void EventSink::sink_it_(const spdlog::details::log_msg& message) {
  Session* session = Session::Current();
  if (session == nullptr) {
    return;
  }
  spdlog::memory_buf_t formatted;
  formatter_->format(message, formatted);
  std::string line(formatted.data(), formatted.size());
  // The formatter may end the line with "\n" or "\r\n".
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
    line.pop_back();
  }
  session->RecordLog(LogRecord{
      message.level,
      std::string(message.logger_name.data(), message.logger_name.size()),
      std::string(message.payload.data(), message.payload.size()),
      std::move(line),
  });
}

}  // namespace sandbox
