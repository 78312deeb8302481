#pragma once

#include "sandbox/program/transcript.hpp"

namespace sandbox::program {

// Colours for the transcript on standard output: only for a terminal, and not when the person
// asked for none (NO_COLOR set to any text but the empty one, or TERM=dumb).
Colours ColoursForStandardOutput();

}  // namespace sandbox::program
