#pragma once

// What tests put at a file's place that is no regular file. FIFOs and sockets with a name in
// the file system, and permission bits that keep a reader out, are POSIX's; Windows has none of
// them, so only the Linux builds make them.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace test_support {

// Each throws where it cannot make what it names, so that a case that needs it fails.
inline void MakeFifo(const std::filesystem::path& path) {
#ifdef _WIN32
  throw std::logic_error("Windows names no FIFO in its file system: " + path.string());
#else
  if (::mkfifo(path.c_str(), 0600) != 0) {
    throw std::system_error(errno, std::generic_category(), "mkfifo " + path.string());
  }
#endif
}

// The socket's file stays after the socket is closed.
inline void MakeSocket(const std::filesystem::path& path) {
#ifdef _WIN32
  throw std::logic_error("Windows names no socket in its file system: " + path.string());
#else
  sockaddr_un address{};
  if (path.string().size() >= sizeof(address.sun_path)) {
    throw std::length_error("a socket's path is too long: " + path.string());
  }
  const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (socket_fd < 0) {
    throw std::system_error(errno, std::generic_category(), "socket");
  }
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  const int bound = ::bind(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
  const int error = errno;
  ::close(socket_fd);
  if (bound != 0) {
    throw std::system_error(error, std::generic_category(), "bind " + path.string());
  }
#endif
}

// Whether this process reads a file whatever its permission bits say, as root does.
inline bool ReadsPastPermissionBits() {
#ifdef _WIN32
  return false;
#else
  return ::geteuid() == 0;
#endif
}

// Opening a FIFO for reading waits for a writer, forever if none comes; a start that opened it
// would hang the server. Should the start still be running after a minute, this opens the
// FIFO for writing, which lets it go on, so that the test fails instead of hanging. Where there
// are no FIFOs it only waits.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::filesystem::path fifo)
      : fifo_(std::move(fifo)), thread_([this] {
          std::unique_lock lock(mutex_);
          if (!done_condition_.wait_for(lock, std::chrono::minutes(1), [this] { return done_; })) {
            had_to_unblock_ = true;
#ifndef _WIN32
            const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) {
              ::close(writer);
            }
#endif
          }
        }) {
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;
  ~FifoWatchdog() {
    if (thread_.joinable()) {
      Finish();
    }
  }
  // True when the start had to be let go.
  bool Finish() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_condition_.notify_one();
    thread_.join();
    return had_to_unblock_;
  }

 private:
  std::filesystem::path fifo_;
  std::mutex mutex_;
  std::condition_variable done_condition_;
  bool done_ = false;
  bool had_to_unblock_ = false;
  std::thread thread_;
};

}  // namespace test_support
