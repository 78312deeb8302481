#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sandbox/prompt/line_source.hpp"

namespace sandbox::prompt {

// Standard input at a terminal, for a person: a prompt before each line, and errors that do not
// stop the session. Where the build has a line editor, lines can be edited and recalled from
// the session's history, and Tab completes `command_words` at the start of a line (file names
// further on).
std::unique_ptr<LineSource> InteractivePrompt(std::vector<std::string> command_words);

}  // namespace sandbox::prompt
