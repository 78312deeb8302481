#pragma once

#include <cstdint>

#include "sandbox/host/session.hpp"

// How the sandbox answers Ctrl-C and requests to end it. At the prompt, Ctrl-C stops the
// command that is running (a long wait) and the session goes on. Anywhere else, and at any
// request to end (SIGTERM, SIGHUP, a closed console), the temporary server folders are removed
// and the program ends as the signal would end it.
namespace sandbox::prompt {

// From now on; `at_prompt`: a person types the commands.
void AnswerSignals(bool at_prompt);

// The span of one command; a Ctrl-C at the prompt within it asks the command to stop.
class RunningCommand {
 public:
  RunningCommand();
  ~RunningCommand();
  RunningCommand(const RunningCommand&) = delete;
  RunningCommand& operator=(const RunningCommand&) = delete;
};

// Whether a Ctrl-C asked the running command to stop.
[[nodiscard]] bool StopRequested();

// Session::Wait in steps, between which a stop request ends it; false when one did, the clock
// then where the last step ended. Tasks run as in one wait: in time order, each finished
// before the next.
bool WaitUnlessStopped(Session& session, std::int64_t microseconds);

}  // namespace sandbox::prompt
