// The host's timer, reached through the host's entry points as a plugin reaches it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "fake_plugin_host.hpp"
#include "host/host_api.hpp"

namespace {

// Wait counts in microseconds, while delays, intervals and Now() are in seconds: Wait(10 *
// kSecond) moves the clock from 0 to 10.0.
constexpr std::int64_t kSecond = 1'000'000;

struct TaskRun {
  std::string task;
  double at;
  bool operator==(const TaskRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TaskRun& run) {
  return out << run.task << "@" << run.at;
}

class Timer : public ::testing::Test {
 protected:
  // The clock is read when the task runs, not when it is made. runs has no lock, so a recorder
  // given to the worker thread relies on the wait holding until that task has ended.
  std::function<void()> Recorder(const std::string& name) {
    return [this, name] { runs.push_back({name, session->Now()}); };
  }

  FakePluginHost session;
  API::Timer& timer = API::Timer::Get();
  std::vector<TaskRun> runs;
};

TEST_F(Timer, RunsDueTasksInTimeOrderWithTiesInTheOrderGiven) {
  timer.DelayExecute(Recorder("a"), 5);
  timer.DelayExecute(Recorder("b"), 3);
  timer.RecurringExecute(Recorder("c"), 5, 1, false);
  timer.DelayExecute(Recorder("d"), 5);
  timer.DelayExecute(Recorder("late"), 11);

  session->Wait(10 * kSecond);

  EXPECT_EQ(runs, (std::vector<TaskRun>{{"b", 3}, {"a", 5}, {"c", 5}, {"d", 5}}));
  EXPECT_EQ(session->Now(), 10.0);
}

TEST_F(Timer, RecurringTaskFirstRunsOneIntervalLaterAndStopsAfterItsCount) {
  // Moves the clock off zero to show that the interval counts from the call: 0.5 + 10 gives 10.5,
  // then 20.5 and 30.5.
  session->Wait(kSecond / 2);
  timer.RecurringExecute(Recorder("r"), 10, 3, false);
  session->Wait(100 * kSecond);
  EXPECT_EQ(runs, (std::vector<TaskRun>{{"r", 10.5}, {"r", 20.5}, {"r", 30.5}}));
  EXPECT_EQ(session->Timer().Pending(), 0U);
}

TEST_F(Timer, NegativeCountRunsWithoutEnd) {
  timer.RecurringExecute(Recorder("r"), 10, -1, false);
  // Runs at 10, 20 and 30 fall within 35 seconds; the next wait ends at 1035, which makes 103 runs
  // with the task still pending.
  session->Wait(35 * kSecond);
  EXPECT_EQ(runs.size(), 3U);
  session->Wait(1000 * kSecond);
  EXPECT_EQ(runs.size(), 103U);
  EXPECT_EQ(session->Timer().Pending(), 1U);
}

TEST_F(Timer, TasksGivenByARunningTaskRunWithinTheSameWaitWhenDue) {
  timer.DelayExecute(
      [&] {
        Recorder("outer")();
        timer.DelayExecute(Recorder("soon"), 2);
        timer.DelayExecute(Recorder("later"), 20);
      },
      5);
  // "outer" runs at 5, so "soon" is due at 7, inside this wait, and "later" at 25, exactly the end
  // of the next one (10 + 15), which still counts as due.
  session->Wait(10 * kSecond);
  EXPECT_EQ(runs, (std::vector<TaskRun>{{"outer", 5}, {"soon", 7}}));
  session->Wait(15 * kSecond);
  EXPECT_EQ(runs.back(), (TaskRun{"later", 25}));
}

TEST_F(Timer, NegativeDelayRunsAtTheNextWait) {
  timer.DelayExecute(Recorder("now"), -5);
  EXPECT_TRUE(runs.empty());
  // A wait of no length is enough: the negative delay leaves the task due at clock 0, and
  // DelayExecute itself runs nothing.
  session->Wait(0);
  EXPECT_EQ(runs, (std::vector<TaskRun>{{"now", 0}}));
}

TEST_F(Timer, FlaggedRecurringTasksRunOnOnePersistentWorkerThread) {
  std::vector<std::thread::id> threads;
  timer.RecurringExecute([&] { threads.push_back(std::this_thread::get_id()); }, 1, 3, true);
  timer.RecurringExecute([&] { threads.push_back(std::this_thread::get_id()); }, 1, 1, false);
  timer.DelayExecute([&] { threads.push_back(std::this_thread::get_id()); }, 1);
  // All three are due at 1 and run in the order given; only the first comes again, at 2 and 3,
  // hence worker, chat, chat, worker, worker.
  session->Wait(3 * kSecond);

  const std::thread::id worker = session->Timer().WorkerThreadId();
  const std::thread::id chat = std::this_thread::get_id();
  // Without this the list below could match even if the worker were the chat thread itself.
  ASSERT_NE(worker, chat);
  EXPECT_EQ(threads, (std::vector<std::thread::id>{worker, chat, chat, worker, worker}));
}

TEST_F(Timer, EachTaskFinishesBeforeTheNextStarts) {
  std::uint64_t sum = 0;
  std::uint64_t seen_by_next = 0;
  timer.RecurringExecute(
      [&] {
        // Long enough that a chat task started too early would read a partial sum; sum is no
        // atomic, so the hand-over between the threads has to order the accesses.
        for (std::uint64_t i = 1; i <= 5'000'000; ++i) {
          sum += i % 7;
        }
      },
      1, 1, true);
  timer.DelayExecute([&] { seen_by_next = sum; }, 1);
  session->Wait(kSecond);
  EXPECT_NE(sum, 0U);
  EXPECT_EQ(seen_by_next, sum);
}

TEST_F(Timer, KeepsTasksAcrossAnUnloadOfThePlugin) {
  ASSERT_TRUE(session->Load(FakePluginPath()));
  timer.DelayExecute(Recorder("kept"), 30);
  timer.RecurringExecute(Recorder("kept-recurring"), 30, -1, true);
  session->Unload();
  session->Wait(30 * kSecond);
  EXPECT_EQ(runs, (std::vector<TaskRun>{{"kept", 30}, {"kept-recurring", 30}}));
}

TEST_F(Timer, ATaskThatThrowsIsReportedAndKeepsItsLaterRuns) {
  int runs_of_thrower = 0;
  timer.RecurringExecute(
      [&] {
        ++runs_of_thrower;
        throw std::runtime_error("boom");
      },
      10, 2, true);
  timer.DelayExecute([] { throw std::runtime_error("bang"); }, 15);
  // The thrower runs at 10 and 20 and the delayed task at 15, so the reports come as boom, bang,
  // boom.
  session->Wait(30 * kSecond);
  EXPECT_EQ(runs_of_thrower, 2);
  EXPECT_EQ(session.Field(sandbox::EventKind::kTaskError, "error"),
            (std::vector<nlohmann::ordered_json>{"boom", "bang", "boom"}));
  EXPECT_EQ(session.Field(sandbox::EventKind::kTaskError, "thread"),
            (std::vector<nlohmann::ordered_json>{"worker", "chat", "worker"}));
}

// In the background a worker task is handed over and not waited for: the wait goes on once the
// task is inside a query of the permissions plugin (here it says so itself), the next worker
// task waits for the worker, and settle waits for the last.
TEST_F(Timer, BackgroundWaitsLeaveAWorkerTaskRunningUntilSettle) {
  std::promise<void> release;
  // A shared_future can be copied into the task and waited on by both runs; once release is set,
  // the second run passes straight through.
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> finished{0};
  timer.RecurringExecute(
      [&, released] {
        session->NoteQueryBegun();
        released.wait();
        finished.fetch_add(1);
      },
      10, 2, true);
  timer.DelayExecute(Recorder("chat"), 15);

  session->Wait(16 * kSecond, true);
  EXPECT_EQ(finished.load(), 0);  // still inside its query
  EXPECT_EQ(runs, (std::vector<TaskRun>{{"chat", 15}}));
  EXPECT_EQ(session->Now(), 16.0);

  // Releases from another thread, since the wait below holds this one: the second run, due at 20,
  // needs the worker that the first still occupies.
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release.set_value();
  });
  session->Wait(10 * kSecond, true);  // the second run waits for the first to end
  session->Settle();
  releaser.join();
  EXPECT_EQ(finished.load(), 2);
  EXPECT_EQ(session->Timer().Pending(), 0U);
}

// Two runs due in one background wait, the first passing two queries: the wait returns with the
// second inside its own query, not once the first has passed its second.
TEST_F(Timer, ABackgroundWaitReturnsWithItsLastTaskInsideItsQuery) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> started{0};
  std::atomic<bool> second_in_query{false};
  timer.RecurringExecute(
      [&, released] {
        if (started.fetch_add(1) == 0) {
          session->NoteQueryBegun();
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          session->NoteQueryBegun();
          return;
        }
        // If the wait took the first run's second query for this run's, it would return during
        // this sleep and find the flag still false.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Set before the query is noted, because the wait may return as soon as it is.
        second_in_query.store(true);
        session->NoteQueryBegun();
        released.wait();
      },
      10, 2, true);

  session->Wait(20 * kSecond, true);
  EXPECT_TRUE(second_in_query.load());
  // Must come before Settle, which waits for the task that is waiting for this.
  release.set_value();
  session->Settle();
  EXPECT_EQ(started.load(), 2);
}

TEST_F(Timer, EventsCarryTheClockOfTheTaskThatProducedThem) {
  timer.RecurringExecute([&] { session->Emit(sandbox::EventKind::kEcho, {}); }, 7, 2, true);
  session->Wait(20 * kSecond);
  EXPECT_EQ(session.Field(sandbox::EventKind::kEcho, "t"),
            (std::vector<nlohmann::ordered_json>{7.0, 14.0}));
}

}  // namespace
