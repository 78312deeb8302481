/*
 * Runs tasks against a clock that moves only when a wait asks it to. Delay and Recurring queue
 * entries; Move repeatedly takes the earliest one due, sets the clock to its time, runs it here or
 * on the worker, and lets AfterRun reschedule or remove it. The mutex guards the queue but is not
 * held while a task runs, so a task may add others.
 */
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

}  // namespace

VirtualTimer::VirtualTimer(FailureHandler on_failure)
    : on_failure_(std::move(on_failure)),
      worker_([this](const std::exception_ptr& failure) { ReportFailure("worker", failure); }) {}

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
  for (std::unique_ptr<Entry>& entry : entries_) {
    KeepUntilExit(std::move(entry));
  }
}

void VirtualTimer::Delay(const Task& task, int delay_seconds) {
  // The 64-bit factor matters: 3600 seconds is 3,600,000,000 microseconds, too many for a 32-bit
  // int.
  const std::int64_t delay = std::max(delay_seconds, 0) * kMicrosecondsPerSecond;
  Add(task, now_.load() + delay, 0, 1, false);
}

void VirtualTimer::Recurring(const Task& task, int interval_seconds, int count, bool on_worker) {
  // An entry queued with no runs left would still run once, as AfterRun looks at the count only
  // afterwards.
  if (count == 0) {
    return;
  }
  // With interval 0 the due time never passes the target, so Move could not leave its loop. A
  // finite count is accepted and makes all its runs at the same clock time.
  if (interval_seconds <= 0 && count < 0) {
    PluginBug(fmt::format(
        "a recurring timer task with interval {} and no end would run forever within one wait",
        interval_seconds));
  }
  const std::int64_t interval = std::max(interval_seconds, 0) * kMicrosecondsPerSecond;
  Add(task, now_.load() + interval, interval, count, on_worker);
}

void VirtualTimer::Add(const Task& task, std::int64_t first_due, std::int64_t interval, int count,
                       bool on_worker) {
  std::lock_guard lock(mutex_);
  entries_.push_back(std::make_unique<Entry>(
      Entry{task, first_due, next_order_++, interval, count < 0 ? -1 : count, on_worker}));
}

VirtualTimer::Entry* VirtualTimer::NextDue(std::int64_t until) {
  std::lock_guard lock(mutex_);
  Entry* next = nullptr;
  for (const std::unique_ptr<Entry>& entry : entries_) {
    if (entry->due > until) {
      continue;
    }
    // Among entries due together, the one added first wins; a recurring entry keeps its original
    // order number.
    if (next == nullptr || entry->due < next->due ||
        (entry->due == next->due && entry->order < next->order)) {
      next = entry.get();
    }
  }
  return next;
}

void VirtualTimer::RunOne(Entry& entry) {
  const char* thread = entry.on_worker ? "worker" : "chat";
  try {
    if (entry.on_worker) {
      worker_.Run(entry.task);
    } else {
      entry.task();
    }
  } catch (...) {
    // The failure ends here, so Move goes on to AfterRun: a throwing run counts, and a recurring
    // task stays scheduled.
    ReportFailure(thread, std::current_exception());
  }
}

void VirtualTimer::HandOver(Entry& entry, const ProgressCount& progress) {
  // Read once the worker is free: a task still running there may make progress of its own
  // while this one waits for it. This thread alone hands tasks over, so the worker stays free.
  worker_.WaitIdle();
  // Must also come before Start, or progress made at once would be missed and the wait would last
  // until the task ended.
  const std::uint64_t before = progress();
  worker_.Start(entry.task);
  // Polled: the count comes from code that knows nothing of this wait.
  while (worker_.Busy() && progress() == before) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void VirtualTimer::AfterRun(Entry* entry, bool handed_over) {
  std::unique_ptr<Entry> finished;
  {
    std::lock_guard lock(mutex_);
    // An endless entry holds -1, which is neither counted down nor equal to 0, so it is always
    // rescheduled.
    if (entry->remaining > 0) {
      --entry->remaining;
    }
    if (entry->remaining != 0) {
      // Counted from the last due time: a 10-second task added at 0 with count 3 is due at 10, 20
      // and 30. A 25-second wait runs it twice and leaves the clock at 25.
      entry->due += entry->interval;
      return;
    }
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const auto& held) { return held.get() == entry; });
    finished = std::move(*found);
    entries_.erase(found);
  }
  if (handed_over) {
    // HandOver may return while the worker is still inside this task, so the entry must not be
    // destroyed here.
    KeepUntilExit(std::move(finished));
  }
  // Destroyed outside the lock: a task's destructor may hand the timer a new task.
}

void VirtualTimer::Advance(std::int64_t microseconds) { Move(microseconds, nullptr); }

void VirtualTimer::AdvanceInBackground(std::int64_t microseconds, const ProgressCount& progress) {
  Move(microseconds, &progress);
}

void VirtualTimer::Settle() { worker_.WaitIdle(); }

void VirtualTimer::Move(std::int64_t microseconds, const ProgressCount* background) {
  // The sum must fit the clock's range; Session::CheckWait is there to refuse waits that do not.
  const std::int64_t target = now_.load() + microseconds;
  while (Entry* entry = NextDue(target)) {
    // Keeps the clock from going back when an entry's due time has already passed.
    now_.store(std::max(now_.load(), entry->due));
    const bool hand_over = background != nullptr && entry->on_worker;
    if (hand_over) {
      HandOver(*entry, *background);
    } else {
      RunOne(*entry);
    }
    AfterRun(entry, hand_over);
  }
  now_.store(target);
}

std::size_t VirtualTimer::Pending() const {
  std::lock_guard lock(mutex_);
  // A recurring entry counts once, and one that is running still counts until AfterRun removes it.
  return entries_.size();
}

}  // namespace sandbox
