// The prompt where the build has no line editor.
#include <iostream>

#include "sandbox/platform/terminal.hpp"
#include "sandbox/prompt/interactive_prompt.hpp"
#include "sandbox/prompt/prompt_source.hpp"

namespace sandbox::prompt {
namespace {

// Prints the prompt, then reads one line from the console where that gives units, or else from
// std::cin. Either way the end of the input comes back as none.
class PlainPrompt final : public PromptSource {
 public:
  std::optional<std::string> ReadLine() override {
    // The prompt has no line end, so it is flushed to show before the read blocks.
    std::cout << kPromptText << std::flush;
    if (platform::ConsoleGivesUnits()) {
      std::optional<std::string> line = platform::ReadConsoleLine();
      if (!line) {
        std::cout << '\n';
      }
      return line;
    }
    std::string line;
    if (!std::getline(std::cin, line)) {
      std::cout << '\n';
      return std::nullopt;
    }
    // std::getline drops only '\n': "quit\r\n" arrives as "quit\r" and leaves as "quit".
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    return line;
  }
};

}  // namespace

std::unique_ptr<LineSource> InteractivePrompt(std::vector<std::string> /*command_words*/) {
  return std::make_unique<PlainPrompt>();
}

}  // namespace sandbox::prompt
