#pragma once

#include <functional>

// The signals a program gets from a person or the system, for the sandbox's command line.
namespace sandbox::platform {

enum class Signal {
  kInterrupt,  // Ctrl-C (SIGINT; on Windows also Ctrl-Break)
  kEnd,        // asked to end: SIGTERM, SIGHUP; on Windows a closed console, a log-off, shutdown
};

// From now on each such signal calls `handler` on a thread of the program's own, never inside
// a signal handler, so it may take locks and touch files. When it returns false, the program
// ends as the signal's default would end it. Called at most once in a process.
void HandleSignals(std::function<bool(Signal)> handler);

}  // namespace sandbox::platform
