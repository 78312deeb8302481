#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sandbox/host/worker_thread.hpp"

namespace sandbox {

// The host's timer on a virtual clock that moves only when told to. It keeps every task it is
// given until the task has had all its runs; nothing withdraws one, not even an unload of the
// plugin that gave it.
class VirtualTimer {
 public:
  using Task = std::function<void()>;
  // Told when a task ends by exception; `thread` is "chat" or "worker".
  using FailureHandler = std::function<void(const std::string& thread, const std::string& what)>;
  // A count that grows when a task handed over in the background reaches a point worth
  // waiting for (the session counts queries of the permissions plugin).
  using ProgressCount = std::function<std::uint64_t()>;

  // The clock reads microseconds in a signed 64-bit number and must stay clear of its end by
  // the longest interval or delay a task may be given (2^31 - 1 seconds).
  static constexpr std::int64_t kEndMicroseconds =
      std::numeric_limits<std::int64_t>::max() -
      std::int64_t{std::numeric_limits<std::int32_t>::max()} * 1'000'000;

  explicit VirtualTimer(FailureHandler on_failure);
  // The tasks still held are not destroyed, their code may belong to a library that is gone;
  // they stay reachable until the process exits (KeepUntilExit).
  ~VirtualTimer();
  VirtualTimer(const VirtualTimer&) = delete;
  VirtualTimer& operator=(const VirtualTimer&) = delete;

  // Runs once, `delay_seconds` from now (a negative delay counts as 0), on the chat thread.
  void Delay(const Task& task, int delay_seconds);
  // Runs first one interval from now, then every interval, `count` times; a negative count
  // runs without end, 0 never. `on_worker` runs it on the worker thread.
  void Recurring(const Task& task, int interval_seconds, int count, bool on_worker);

  // Moves the clock forward, running each task as it falls due: in time order, ties in the order
  // given, each finished before the next starts, tasks given meanwhile included when due. The
  // caller keeps the clock short of kEndMicroseconds.
  void Advance(std::int64_t microseconds);
  // The same, but a task due on the worker thread is handed over and not waited for: each
  // hand-over returns once the task has finished or `progress` has grown, so that what the
  // caller does next meets the task in a known place. A task due while the worker is busy waits
  // for it.
  void AdvanceInBackground(std::int64_t microseconds, const ProgressCount& progress);
  // Returns once no task is running on the worker thread.
  void Settle();

  [[nodiscard]] std::int64_t NowMicroseconds() const { return now_.load(); }
  [[nodiscard]] double NowSeconds() const { return static_cast<double>(now_.load()) / 1e6; }
  [[nodiscard]] std::size_t Pending() const;
  [[nodiscard]] std::thread::id WorkerThreadId() const { return worker_.Id(); }

 private:
  struct Entry {
    Task task;
    std::int64_t due;
    std::uint64_t order;
    std::int64_t interval;
    int remaining;  // negative: without end
    bool on_worker;
  };

  void Add(const Task& task, std::int64_t first_due, std::int64_t interval, int count,
           bool on_worker);
  // The earliest entry due at or before `until`, or null.
  Entry* NextDue(std::int64_t until);
  void Move(std::int64_t microseconds, const ProgressCount* background);
  void RunOne(Entry& entry);
  // Tells on_failure_ what `failure`, thrown by a task on `thread`, was.
  void ReportFailure(const char* thread, const std::exception_ptr& failure);
  void HandOver(Entry& entry, const ProgressCount& progress);
  // `handed_over`: the task may still be running, so a finished entry is kept, not destroyed.
  void AfterRun(Entry* entry, bool handed_over);

  FailureHandler on_failure_;
  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t next_order_ = 0;
  std::atomic<std::int64_t> now_{0};
  WorkerThread worker_;
};

}  // namespace sandbox
