#include "sandbox/platform/signals.hpp"

#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <thread>
#endif

namespace sandbox::platform {
namespace {

std::function<bool(Signal)>& Handler() {
  static std::function<bool(Signal)> handler;
  return handler;
}

}  // namespace

#ifdef _WIN32

namespace {

// Windows runs this on a thread of its own already. FALSE hands the event on to the default
// handler, which ends the process.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  const Signal signal =
      event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? Signal::kInterrupt : Signal::kEnd;
  return Handler()(signal) ? TRUE : FALSE;
}

}  // namespace

void HandleSignals(std::function<bool(Signal)> handler) {
  Handler() = std::move(handler);
  SetConsoleCtrlHandler(&OnConsoleEvent, TRUE);
}

#else

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The signal handler only writes the signal's number into a pipe, which is safe in a handler;
// a thread reads it there and does the work.
int signal_pipe[2] = {-1, -1};

void OnSignal(int number) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(number);
  [[maybe_unused]] const ssize_t written = write(signal_pipe[1], &byte, 1);
  errno = saved;
}

void Watch() {
  // The signals go to the program's other threads, as they would without this one: a line
  // editor's handler, which forwards a signal to the whole process, expects to see it there.
  sigset_t ours;
  sigemptyset(&ours);
  for (const int number : kSignals) {
    sigaddset(&ours, number);
  }
  pthread_sigmask(SIG_BLOCK, &ours, nullptr);
  for (;;) {
    unsigned char byte = 0;
    const ssize_t got = read(signal_pipe[0], &byte, 1);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return;
    }
    const int number = byte;
    if (!Handler()(number == SIGINT ? Signal::kInterrupt : Signal::kEnd)) {
      // Ends the process as the signal would have without a handler, status included.
      std::signal(number, SIG_DFL);
      sigset_t just_this;
      sigemptyset(&just_this);
      sigaddset(&just_this, number);
      pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
      std::raise(number);
    }
  }
}

}  // namespace

void HandleSignals(std::function<bool(Signal)> handler) {
  Handler() = std::move(handler);
  if (pipe(signal_pipe) != 0) {
    return;
  }
  for (const int end : signal_pipe) {
    fcntl(end, F_SETFD, FD_CLOEXEC);
  }
  std::thread(&Watch).detach();
  struct sigaction action {};
  action.sa_handler = &OnSignal;
  sigemptyset(&action.sa_mask);
  // Reads of the prompt go on after a Ctrl-C; the line editor has its own handler meanwhile.
  action.sa_flags = SA_RESTART;
  for (const int number : kSignals) {
    sigaction(number, &action, nullptr);
  }
}

#endif

}  // namespace sandbox::platform
