#pragma once

#include <spdlog/common.h>

#include <string_view>

namespace sandbox {

// A record from the host's own logger "ArkApi", written through the shared sinks that plugin
// loggers write through too. A host goes on logging after a plugin has unloaded, with whatever
// formatter that plugin left in the sinks.
void WriteHostRecord(spdlog::level::level_enum level, std::string_view text);

}  // namespace sandbox
