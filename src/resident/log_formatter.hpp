#pragma once

#include <memory>

namespace spdlog {
class formatter;
}  // namespace spdlog

namespace cradlebond::resident {

// The host's sinks keep the formatter that a logger gives them after the logger and the plugin
// that made it are gone, and call it for every later record of the host. It is made here, so
// that its code is this library's, which stays mapped, and never the plugin's, also where each
// module compiles the logging library into itself. Against a host of spdlog 0.16, whose
// sinks hold no formatter, it makes none (no_log_formatter.cpp).
void MakeLogFormatter(const char* pattern, std::unique_ptr<spdlog::formatter>* formatter);

}  // namespace cradlebond::resident
