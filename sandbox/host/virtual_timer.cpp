#include "sandbox/host/virtual_timer.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include "sandbox/host/errors.hpp"
#include "sandbox/host/kept_until_exit.hpp"

namespace sandbox {
namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

// The game's timer ticks once a second, on the whole seconds of the host's clock.
std::int64_t NextTick(std::int64_t microseconds) {
  const std::int64_t past = microseconds % kMicrosecondsPerSecond;
  return past == 0 ? microseconds : microseconds - past + kMicrosecondsPerSecond;
}

}  // namespace

VirtualTimer::VirtualTimer(FailureHandler on_failure) : on_failure_(std::move(on_failure)) {}

// Rethrows the stored exception because that is the only way to reach its type and message.
void VirtualTimer::ReportFailure(const char* thread, const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    on_failure_(thread, error.what());
  } catch (...) {
    on_failure_(thread, "an exception that is not a std::exception");
  }
}

VirtualTimer::~VirtualTimer() {
  Settle();
  // Outside the lock: a thread's last run may still be telling the timer that it has ended.
  for (std::unique_ptr<Entry>& entry : entries_) {
    entry->thread.reset();
    KeepUntilExit(std::move(entry));
  }
}

void VirtualTimer::Delay(const Task& task, int delay_seconds) {
  const std::int64_t delay = std::max(delay_seconds, 0) * kMicrosecondsPerSecond;
  std::lock_guard lock(mutex_);
  Add(task, NextTick(now_.load() + delay), 0, 1, false);
}

void VirtualTimer::Recurring(const Task& task, int interval_seconds, int count, bool own_thread) {
  if (count == 0) {
    return;
  }
  if (interval_seconds <= 0 && count < 0) {
    PluginBug(fmt::format(
        "a recurring timer task with interval {} and no end would run forever within one wait",
        interval_seconds));
  }
  const std::int64_t interval = std::max(interval_seconds, 0) * kMicrosecondsPerSecond;
  std::unique_lock lock(mutex_);
  const std::int64_t now = now_.load();
  Entry& entry = Add(task, own_thread ? now : now + interval, interval, count, own_thread);
  if (own_thread && !moving_) {
    // No wait runs to start it, and the host's thread does not wait for one.
    Start(entry, now, lock);
  }
}

VirtualTimer::Entry& VirtualTimer::Add(const Task& task, std::int64_t first_due,
                                       std::int64_t interval, int count, bool own_thread) {
  auto entry = std::make_unique<Entry>(
      Entry{task, first_due, next_order_++, interval, count < 0 ? -1 : count, nullptr});
  if (own_thread) {
    Entry* self = entry.get();
    entry->thread = std::make_unique<WorkerThread>(
        [this, self](const std::exception_ptr& failure) { RunEnded(*self, failure); });
  }
  entries_.push_back(std::move(entry));
  return *entries_.back();
}

VirtualTimer::Entry* VirtualTimer::NextDue(std::int64_t until) {
  Entry* next = nullptr;
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->remaining == 0 || entry->running || entry->due > until) {
      continue;
    }
    if (next == nullptr || entry->due < next->due ||
        (entry->due == next->due && entry->order < next->order)) {
      next = entry.get();
    }
  }
  return next;
}

bool VirtualTimer::AnyRunning() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const auto& entry) { return entry->running; });
}

bool VirtualTimer::EndsTheWait(const Entry& entry, std::int64_t target) const {
  if (entry.remaining != 1 && now_.load() + entry.interval <= target) {
    return false;
  }
  return std::none_of(entries_.begin(), entries_.end(), [&](const auto& other) {
    return other.get() != &entry && other->remaining != 0 && other->due <= target;
  });
}

void VirtualTimer::RunOne(Entry& entry) {
  try {
    if (entry.thread) {
      entry.thread->Run(entry.task);
    } else {
      entry.task();
    }
  } catch (...) {
    ReportFailure(entry.thread ? "own" : "chat", std::current_exception());
  }
}

void VirtualTimer::Start(Entry& entry, std::int64_t ends_no_earlier,
                         std::unique_lock<std::mutex>& lock) {
  entry.running = true;
  entry.ends_no_earlier = ends_no_earlier;
  lock.unlock();
  // The thread is free: a running entry is never due, and only a Move or Recurring starts one.
  entry.thread->Start(entry.task);
}

void VirtualTimer::HandOver(Entry& entry, std::int64_t target, const ProgressCount& progress,
                            std::unique_lock<std::mutex>& lock) {
  const std::uint64_t before = progress();
  Start(entry, target, lock);
  // Polled: the count comes from code that knows nothing of this wait.
  while (entry.thread->Busy() && progress() == before) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  lock.lock();
}

void VirtualTimer::RunEnded(Entry& entry, const std::exception_ptr& failure) {
  if (failure) {
    ReportFailure("own", failure);
  }
  std::lock_guard lock(mutex_);
  entry.running = false;
  AfterRun(entry, std::max(now_.load(), entry.ends_no_earlier));
  changed_.notify_all();
}

std::unique_ptr<VirtualTimer::Entry> VirtualTimer::AfterRun(Entry& entry, std::int64_t ended) {
  runs_ended_.fetch_add(1);
  if (entry.remaining > 0) {
    --entry.remaining;
  }
  if (entry.remaining != 0) {
    // The host's own thread sleeps an interval after each run; the game's tick keeps its beat.
    entry.due = (entry.thread ? ended : entry.due) + entry.interval;
    return nullptr;
  }
  if (entry.thread) {
    return nullptr;  // its thread may still be finishing this run; kept with the timer
  }
  const auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const auto& held) { return held.get() == &entry; });
  std::unique_ptr<Entry> finished = std::move(*found);
  entries_.erase(found);
  return finished;
}

void VirtualTimer::Advance(std::int64_t microseconds) { Move(now_.load() + microseconds, nullptr); }

void VirtualTimer::AdvanceInBackground(std::int64_t microseconds, const ProgressCount& progress) {
  Move(now_.load() + microseconds, &progress);
}

void VirtualTimer::Settle() {
  std::unique_lock lock(mutex_);
  // A wait on another thread starts its next run while this call is still being woken by the
  // end of the one before, and may go from run to run for as long as it lasts: it holds back its
  // next run until this call has seen nothing running.
  ++settling_;
  changed_.wait(lock, [this] { return !AnyRunning(); });
  --settling_;
  lock.unlock();
  changed_.notify_all();
}

void VirtualTimer::Move(std::int64_t target, const ProgressCount* background) {
  std::unique_lock lock(mutex_);
  // A run left going by a background wait, or started outside any wait, ends before the clock
  // moves on, at the clock's time or at the end of the wait that left it going.
  changed_.wait(lock, [this] { return !AnyRunning(); });
  moving_ = true;
  while (Entry* entry = NextDue(target)) {
    if (AnyRunning() || settling_ != 0) {
      // A task given by the run handed over below fell due in this wait: that run ends first.
      // A Settle on another thread sees nothing running before the next run starts.
      changed_.wait(lock, [this] { return !AnyRunning() && settling_ == 0; });
      continue;
    }
    now_.store(std::max(now_.load(), entry->due));
    if (background != nullptr && entry->thread && EndsTheWait(*entry, target)) {
      HandOver(*entry, target, *background, lock);
      continue;
    }
    entry->running = entry->thread != nullptr;  // for Settle on another thread
    lock.unlock();
    RunOne(*entry);
    lock.lock();
    entry->running = false;
    changed_.notify_all();
    std::unique_ptr<Entry> finished = AfterRun(*entry, now_.load());
    if (finished) {
      // Destroyed outside the lock: a task's destructor may hand the timer a new task.
      lock.unlock();
      finished.reset();
      lock.lock();
    }
  }
  now_.store(target);
  moving_ = false;
}

std::size_t VirtualTimer::Pending() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const auto& entry) { return entry->remaining != 0; }));
}

std::vector<std::thread::id> VirtualTimer::TaskThreads() const {
  std::lock_guard lock(mutex_);
  std::vector<std::thread::id> threads;
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->thread && entry->remaining != 0) {
      threads.push_back(entry->thread->Id());
    }
  }
  return threads;
}

}  // namespace sandbox
