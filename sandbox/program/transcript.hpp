#pragma once

#include <string>

#include "sandbox/host/event_log.hpp"

namespace sandbox::program {

// Whether transcript lines carry ANSI colour sequences.
enum class Colours { kNone, kAnsi };

// The event as a line of the readable transcript, without the line end: the clock, who acted,
// and what happened.
//   [  30.0s] alice        sees red "Invalid target!"
// With kAnsi, notifications show in their own colour, log records by level, and a failed
// expect in bold red.
std::string TranscriptLine(const Event& event, Colours colours = Colours::kNone);

}  // namespace sandbox::program
