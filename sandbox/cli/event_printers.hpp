#pragma once

#include <optional>
#include <string>

#include "sandbox/host/event_log.hpp"

namespace sandbox::cli {

// The event as one line of JSON, without the line end.
std::string JsonLine(const Event& event);

// The event as a line of the readable transcript, without the line end:
//   [  30.0s] notification  alice  red  "Invalid target!"
std::string TranscriptLine(const Event& event);

}  // namespace sandbox::cli
