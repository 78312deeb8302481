// The prompt with libedit's line editing, history and completion.
#include <editline/readline.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

#include "sandbox/prompt/interactive_prompt.hpp"
#include "sandbox/prompt/prompt_source.hpp"

namespace sandbox::prompt {
namespace {

// libedit calls back through plain functions, so the words live where those can see them.
std::vector<std::string> completion_words;
std::size_t next_candidate = 0;

char* NextCommandWord(const char* text, int state) {
  if (state == 0) {
    next_candidate = 0;
  }
  const std::string_view start(text);
  while (next_candidate < completion_words.size()) {
    const std::string& word = completion_words[next_candidate++];
    if (word.compare(0, start.size(), start) == 0) {
      return strdup(word.c_str());
    }
  }
  return nullptr;
}

// The system may run the handler on any of the program's threads (the host has a worker), so
// the flag is a lock-free atomic rather than a sig_atomic_t, which is safe only on one thread.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnInterrupt(int /*signal*/) { interrupted.store(true); }

// While the person types, Ctrl-C drops the line, as in a shell: readline returns early. While a
// command runs, Ctrl-C ends the program as usual.
class InterruptDropsLine {
 public:
  InterruptDropsLine() : previous_(std::signal(SIGINT, &OnInterrupt)) { interrupted.store(false); }
  ~InterruptDropsLine() { std::signal(SIGINT, previous_); }
  InterruptDropsLine(const InterruptDropsLine&) = delete;
  InterruptDropsLine& operator=(const InterruptDropsLine&) = delete;

 private:
  void (*previous_)(int);
};

// Command words at the start of the line; elsewhere libedit's own file-name completion.
char** Complete(const char* text, int start, int /*end*/) {
  return start == 0 ? rl_completion_matches(text, &NextCommandWord) : nullptr;
}

class EditedPrompt final : public PromptSource {
 public:
  explicit EditedPrompt(std::vector<std::string> command_words) {
    completion_words = std::move(command_words);
    rl_readline_name = "cradlebond-sandbox";
    rl_attempted_completion_function = &Complete;
    using_history();
  }

  std::optional<std::string> ReadLine() override {
    // Events printed since the last prompt went through the C++ stream.
    std::cout << std::flush;
    char* raw = nullptr;
    for (bool dropped = true; dropped;) {
      const InterruptDropsLine interrupt;
      raw = readline(kPromptText);
      dropped = raw == nullptr && interrupted.load();
      if (raw == nullptr) {
        std::cout << '\n' << std::flush;
      }
    }
    if (raw == nullptr) {
      return std::nullopt;
    }
    std::string line(raw);
    std::free(raw);
    if (line.find_first_not_of(" \t") != std::string::npos) {
      add_history(line.c_str());
    }
    return line;
  }
};

}  // namespace

std::unique_ptr<LineSource> InteractivePrompt(std::vector<std::string> command_words) {
  return std::make_unique<EditedPrompt>(std::move(command_words));
}

}  // namespace sandbox::prompt
