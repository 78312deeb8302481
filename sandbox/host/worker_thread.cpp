#include "sandbox/host/worker_thread.hpp"

#include <utility>

namespace sandbox {

WorkerThread::WorkerThread() : thread_([this] { Loop(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void WorkerThread::Run(const std::function<void()>& task) {
  std::unique_lock lock(mutex_);
  job_ = &task;
  finished_ = false;
  failure_ = nullptr;
  changed_.notify_all();
  changed_.wait(lock, [this] { return finished_; });
  job_ = nullptr;
  if (failure_) {
    std::rethrow_exception(std::exchange(failure_, nullptr));
  }
}

void WorkerThread::Loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || (job_ != nullptr && !finished_); });
    if (stopping_) {
      return;
    }
    const std::function<void()>* job = job_;
    lock.unlock();
    std::exception_ptr failure;
    try {
      (*job)();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    failure_ = failure;
    finished_ = true;
    changed_.notify_all();
  }
}

}  // namespace sandbox
