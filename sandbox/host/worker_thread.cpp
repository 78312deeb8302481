/*
 * Runs tasks one after another on a single thread that sleeps between them. A caller stores a
 * pointer to its task under the mutex and the loop picks it up; a non-null job_ is also what marks
 * the worker busy. Run clears it after taking the result, while the loop clears it itself for a
 * task nobody waits for.
 */
#include "sandbox/host/worker_thread.hpp"

#include <utility>

namespace sandbox {

WorkerThread::WorkerThread(FinishHandler on_finished)
    : on_finished_(std::move(on_finished)), thread_([this] { Loop(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void WorkerThread::HandOver(std::unique_lock<std::mutex>& lock, const std::function<void()>& task,
                            bool waited_for) {
  changed_.wait(lock, [this] { return job_ == nullptr; });
  job_ = &task;
  waited_for_ = waited_for;
  finished_ = false;
  failure_ = nullptr;
  changed_.notify_all();
}

void WorkerThread::Run(const std::function<void()>& task) {
  std::unique_lock lock(mutex_);
  HandOver(lock, task, true);
  changed_.wait(lock, [this] { return finished_; });
  // Cleared only here, so that no other caller can hand over a task and reset failure_ before this
  // one has taken it.
  job_ = nullptr;
  std::exception_ptr failure = std::exchange(failure_, nullptr);
  changed_.notify_all();
  if (failure) {
    std::rethrow_exception(failure);
  }
}

void WorkerThread::Start(const std::function<void()>& task) {
  std::unique_lock lock(mutex_);
  HandOver(lock, task, false);
}

bool WorkerThread::Busy() const {
  std::lock_guard lock(mutex_);
  return job_ != nullptr;
}

void WorkerThread::WaitIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return job_ == nullptr; });
}

void WorkerThread::Loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || (job_ != nullptr && !finished_); });
    if (job_ == nullptr || finished_) {
      return;  // stopping, with nothing left to run
    }
    const std::function<void()>* job = job_;
    lock.unlock();
    std::exception_ptr failure;
    try {
      (*job)();
    } catch (...) {
      failure = std::current_exception();
    }
    // Read without the lock: HandOver cannot change it while job_ is still set.
    if (!waited_for_) {
      // Told before the worker counts as free, so that a caller waiting for that sees it.
      on_finished_(failure);
    }
    lock.lock();
    // Keeps the loop from running the same job again before Run has cleared job_.
    finished_ = true;
    if (waited_for_) {
      failure_ = failure;
    } else {
      job_ = nullptr;
    }
    changed_.notify_all();
  }
}

}  // namespace sandbox
