#include "sandbox/prompt/interruption.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <limits>

#include "sandbox/common/temporary_directory.hpp"
#include "sandbox/platform/signals.hpp"
#include "sandbox/prompt/prompt_source.hpp"

namespace sandbox::prompt {
namespace {

// Signals are answered on a thread of their own, so these are atomics.
std::atomic<bool> command_running{false};
std::atomic<bool> stop_requested{false};

// A step that ran this fast may double; one that took this long is quartered. A stop then comes
// within about one step, and a long wait with no task due takes a few dozen steps.
constexpr auto kQuickStep = std::chrono::milliseconds(10);
constexpr auto kSlowStep = std::chrono::milliseconds(100);
constexpr std::int64_t kFirstStep = 1'000'000;

bool Answer(platform::Signal signal, bool at_prompt) {
  if (signal == platform::Signal::kInterrupt && at_prompt) {
    if (command_running.load()) {
      stop_requested.store(true);
    } else {
      std::cout << "\n(Ctrl-C stops a running command; quit or Ctrl-D ends the session)\n"
                << kPromptText << std::flush;
    }
    return true;
  }
  TemporaryDirectory::RemoveAllNow();
  return false;
}

}  // namespace

void AnswerSignals(bool at_prompt) {
  platform::HandleSignals(
      [at_prompt](platform::Signal signal) { return Answer(signal, at_prompt); });
}

RunningCommand::RunningCommand() {
  stop_requested.store(false);
  command_running.store(true);
}

RunningCommand::~RunningCommand() { command_running.store(false); }

bool StopRequested() { return stop_requested.load(); }

bool WaitUnlessStopped(Session& session, std::int64_t microseconds) {
  // Refused whole, before the clock moves, rather than at the step that would pass its end.
  session.CheckWait(microseconds);
  std::int64_t step = kFirstStep;
  // At least one step: a wait of 0 runs what is due now.
  do {
    if (StopRequested()) {
      return false;
    }
    const std::int64_t now = std::min(step, microseconds);
    const auto started = std::chrono::steady_clock::now();
    session.Wait(now);
    microseconds -= now;
    const auto took = std::chrono::steady_clock::now() - started;
    if (took < kQuickStep && step <= std::numeric_limits<std::int64_t>::max() / 2) {
      step *= 2;
    } else if (took > kSlowStep) {
      step = std::max(kFirstStep, step / 4);
    }
  } while (microseconds > 0);
  return true;
}

}  // namespace sandbox::prompt
