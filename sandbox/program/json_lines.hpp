#pragma once

#include <string>

#include "sandbox/host/event_log.hpp"

namespace sandbox::program {

// The event as one line of JSON, without the line end.
std::string JsonLine(const Event& event);

}  // namespace sandbox::program
