#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace sandbox {

// A thread the host starts for one recurring task and keeps while the task has runs left. It
// runs one task at a time: a caller either hands it a task and waits for the task to finish, or
// hands it over and goes on.
class WorkerThread {
 public:
  // Told, on the worker thread, that a task handed over and not waited for has ended, and what it
  // threw (null: nothing); the worker counts as free only once this has returned.
  using FinishHandler = std::function<void(std::exception_ptr)>;

  explicit WorkerThread(FinishHandler on_finished);
  // Lets a running task finish, then ends the thread.
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Waits until the worker is free, runs the task there and returns once it has finished;
  // rethrows what it threw.
  void Run(const std::function<void()>& task);
  // Waits until the worker is free and hands the task over; `task` must outlive its run.
  void Start(const std::function<void()>& task);
  [[nodiscard]] bool Busy() const;
  // Returns once no task is running.
  void WaitIdle();
  [[nodiscard]] std::thread::id Id() const { return thread_.get_id(); }

 private:
  // Waits until the worker is free and gives it `task`; `lock` holds mutex_.
  void HandOver(std::unique_lock<std::mutex>& lock, const std::function<void()>& task,
                bool waited_for);
  void Loop();

  FinishHandler on_finished_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* job_ = nullptr;  // null: the worker is free
  bool waited_for_ = false;                     // Run waits for the job and collects it
  bool finished_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: it starts once the members it uses exist
};

}  // namespace sandbox
