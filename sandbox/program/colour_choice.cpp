/*
 * Decides on colours from the environment first and the terminal after it.
 */
#include "sandbox/program/colour_choice.hpp"

#include <cstdlib>
#include <string_view>

#include "sandbox/platform/terminal.hpp"

namespace sandbox::program {
namespace {

bool Set(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

}  // namespace

Colours ColoursForStandardOutput() {
  const char* term = std::getenv("TERM");
  // Changing the console's mode comes last, so the console is left alone when an earlier test
  // already rules colours out.
  if (Set("NO_COLOR") || (term != nullptr && std::string_view(term) == "dumb") ||
      !platform::StandardOutputIsTerminal() || !platform::EnableColourSequences()) {
    return Colours::kNone;
  }
  return Colours::kAnsi;
}

}  // namespace sandbox::program
