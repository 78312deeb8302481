#pragma once

#include <atomic>
#include <condition_variable>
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
// plugin that gave it. As the real host's: a delayed task runs on the game's (chat) thread at the
// game's once-a-second tick; a recurring task with the flag runs on a thread started for it, at
// once, and after each run has ended it sleeps one interval of this clock before the next.
class VirtualTimer {
 public:
  using Task = std::function<void()>;
  // Told when a task ends by exception; `thread` is "chat" or "own" (its thread of its own).
  using FailureHandler = std::function<void(const std::string& thread, const std::string& what)>;
  // A count that grows when a task handed over in the background reaches a point worth
  // waiting for (the session counts queries of the permissions plugin).
  using ProgressCount = std::function<std::uint64_t()>;

  // The clock reads microseconds in a signed 64-bit number and must stay clear of its end by
  // the longest interval or delay a task may be given (2^31 - 1 seconds) and a tick.
  static constexpr std::int64_t kEndMicroseconds =
      std::numeric_limits<std::int64_t>::max() -
      (std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) * 1'000'000;

  explicit VirtualTimer(FailureHandler on_failure);
  // Ends the tasks' threads once their runs are over. The tasks are not destroyed, their code
  // may belong to a library that is gone; they stay reachable until the process exits
  // (KeepUntilExit).
  ~VirtualTimer();
  VirtualTimer(const VirtualTimer&) = delete;
  VirtualTimer& operator=(const VirtualTimer&) = delete;

  // Runs once on the chat thread, at the first whole second of the clock at or after
  // `delay_seconds` from now (a negative delay counts as 0).
  void Delay(const Task& task, int delay_seconds);
  // Runs `count` times; a negative count runs without end, 0 never. Without `own_thread`: on the
  // chat thread, first one interval from now, then every interval. With it: on a thread started
  // for it, the first run at once (given inside a wait: next in it, once the task that gave it
  // has returned), each later run one interval after the run before has ended.
  void Recurring(const Task& task, int interval_seconds, int count, bool own_thread);

  // Moves the clock forward, running each task as it falls due: in time order, ties in the order
  // given, each finished before the next starts, tasks given meanwhile included when due. A run
  // still going when it is called (from a background wait, or started outside a wait) ends
  // first, where the clock stands. One caller at a time, which keeps the clock short of
  // kEndMicroseconds.
  void Advance(std::int64_t microseconds);
  // The same, but the wait's last task, when it is due on a thread of its own, is handed over
  // and not waited for: the call returns once it has finished or `progress` has grown, so that
  // what the caller does next meets the task in a known place. That run ends, in the clock's
  // time, no earlier than this wait does, so its next run comes one interval after that.
  void AdvanceInBackground(std::int64_t microseconds, const ProgressCount& progress);
  // Returns once no task is running on a thread of its own; a wait on another thread starts no
  // run meanwhile, so that this returns between two of its runs, which keep their times.
  void Settle();

  [[nodiscard]] std::int64_t NowMicroseconds() const { return now_.load(); }
  [[nodiscard]] double NowSeconds() const { return static_cast<double>(now_.load()) / 1e6; }
  // The tasks with runs left.
  [[nodiscard]] std::size_t Pending() const;
  // The threads of the recurring tasks that have runs left, as the host keeps them, in the order
  // the tasks were given.
  [[nodiscard]] std::vector<std::thread::id> TaskThreads() const;
  // The runs of tasks that have ended, so that a test can tell that tasks it cannot see ran.
  [[nodiscard]] std::uint64_t RunsEnded() const { return runs_ended_.load(); }

 private:
  struct Entry {
    Task task;
    std::int64_t due;
    std::uint64_t order;
    std::int64_t interval;
    int remaining;                         // negative: without end; 0: over
    std::unique_ptr<WorkerThread> thread;  // null: the chat thread
    bool running = false;                  // in a run on its thread
    std::int64_t ends_no_earlier = 0;      // while running: the clock's time its run ends at least
  };

  Entry& Add(const Task& task, std::int64_t first_due, std::int64_t interval, int count,
             bool own_thread);
  // The earliest entry due at or before `until` that is not running, or null; under mutex_.
  Entry* NextDue(std::int64_t until);
  // Whether nothing but `entry` falls due by `target`, nor `entry` again; under mutex_.
  [[nodiscard]] bool EndsTheWait(const Entry& entry, std::int64_t target) const;
  [[nodiscard]] bool AnyRunning() const;
  void Move(std::int64_t target, const ProgressCount* background);
  void RunOne(Entry& entry);
  // Tells on_failure_ what `failure`, thrown by a task on `thread`, was.
  void ReportFailure(const char* thread, const std::exception_ptr& failure);
  // Starts the entry's run on its thread without waiting; `lock` holds mutex_ and is released.
  void Start(Entry& entry, std::int64_t ends_no_earlier, std::unique_lock<std::mutex>& lock);
  void HandOver(Entry& entry, std::int64_t target, const ProgressCount& progress,
                std::unique_lock<std::mutex>& lock);
  // On the entry's thread, once a run that was not waited for has ended.
  void RunEnded(Entry& entry, const std::exception_ptr& failure);
  // Counts the run that ended at `ended` and sets the next; a finished chat-thread entry is
  // moved out, to be destroyed outside the lock. Under mutex_.
  std::unique_ptr<Entry> AfterRun(Entry& entry, std::int64_t ended);

  FailureHandler on_failure_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;  // a run has ended, or a Settle has returned
  std::vector<std::unique_ptr<Entry>> entries_;
  std::uint64_t next_order_ = 0;
  bool moving_ = false;  // a Move runs: it starts what falls due
  int settling_ = 0;     // Settle calls waiting; a Move starts nothing meanwhile
  std::atomic<std::int64_t> now_{0};
  std::atomic<std::uint64_t> runs_ended_{0};
};

}  // namespace sandbox
