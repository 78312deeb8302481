#pragma once

#include <spdlog/sinks/base_sink.h>

#include <mutex>

namespace sandbox {

// The host's shared log sink: each record becomes a `log` event of the running session.
// Loggers that share it may replace its formatter (set_pattern does); the event's "line" is the
// record as the formatter in place at that moment formatted it.
class EventSink final : public spdlog::sinks::base_sink<std::mutex> {
 protected:
  void sink_it_(const spdlog::details::log_msg& message) override;
  void flush_() override {}
};

}  // namespace sandbox
