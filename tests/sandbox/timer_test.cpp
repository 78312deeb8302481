// The host's timer, reached through the host's entry points as a plugin reaches it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <numeric>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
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

// The game's timer ticks on the whole seconds of the host's clock.
TEST_F(Timer, DelayedTasksRunAtTheFirstTickAtOrAfterTheirTime) {
  struct Case {
    std::int64_t given_at;  // after a whole second
    int delay;
    int runs_after;  // whole seconds after that second
  };
  for (const Case& c : {Case{0, 30, 30}, Case{kSecond / 2, 30, 31}, Case{1, 0, 1},
                        Case{kSecond - 1, 2, 3}, Case{0, -5, 0}, Case{kSecond / 4, -5, 1}}) {
    runs.clear();
    const std::int64_t second = (session->Timer().NowMicroseconds() / kSecond + 1) * kSecond;
    session->Wait(second + c.given_at - session->Timer().NowMicroseconds());
    timer.DelayExecute(Recorder("d"), c.delay);
    session->Wait(40 * kSecond);
    EXPECT_EQ(runs,
              (std::vector<TaskRun>{{"d", static_cast<double>(second / kSecond + c.runs_after)}}))
        << "given " << c.given_at << " us after " << second / kSecond << " s, delay " << c.delay;
  }
}

TEST_F(Timer, NegativeDelayRunsAtTheNextWait) {
  timer.DelayExecute(Recorder("now"), -5);
  EXPECT_TRUE(runs.empty());
  // A wait of no length is enough: the negative delay leaves the task due at clock 0, and
  // DelayExecute itself runs nothing.
  session->Wait(0);
  EXPECT_EQ(runs, (std::vector<TaskRun>{{"now", 0}}));
}

// As the host's: each flagged recurring task gets a thread started for it, which runs it at
// once and then sleeps one interval after each run; the other tasks run on the chat thread.
TEST_F(Timer, FlaggedRecurringTasksRunAtOnceEachOnAThreadOfItsOwn) {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::thread::id>> threads;
  const auto note = [&](const std::string& name) {
    return [&, name] {
      const std::lock_guard lock(mutex);
      threads.emplace_back(name, std::this_thread::get_id());
      runs.push_back({name, session->Now()});
    };
  };
  session->Wait(kSecond / 2);
  timer.RecurringExecute(note("a"), 2, 2, true);  // outside a wait: at once
  session->Settle();
  EXPECT_EQ(runs, (std::vector<TaskRun>{{"a", 0.5}}));
  timer.DelayExecute(
      [&] {
        note("chat")();
        timer.RecurringExecute(note("b"), 2, -1, true);  // inside a wait: next in it
      },
      1);
  session->Wait(4 * kSecond);
  EXPECT_EQ(runs, (std::vector<TaskRun>{{"a", 0.5}, {"chat", 2}, {"b", 2}, {"a", 2.5}, {"b", 4}}));

  const std::thread::id chat = std::this_thread::get_id();
  const std::thread::id a = threads[0].second;
  const std::thread::id b = threads[2].second;
  EXPECT_NE(a, chat);
  EXPECT_NE(b, chat);
  EXPECT_NE(a, b);
  EXPECT_EQ(threads[1].second, chat);
  EXPECT_EQ(threads[3].second, a);
  EXPECT_EQ(threads[4].second, b);
  // "a" has had its two runs; "b" never ends, nor does its thread.
  EXPECT_EQ(session->Timer().TaskThreads(), std::vector<std::thread::id>{b});
}

TEST_F(Timer, EachTaskFinishesBeforeTheNextStarts) {
  std::uint64_t sum = 0;
  std::uint64_t seen_by_next = 0;
  timer.DelayExecute(
      [&] {
        timer.RecurringExecute(
            [&] {
              for (std::uint64_t i = 1; i <= 5'000'000; ++i) {
                sum += i % 7;
              }
            },
            1, 1, true);
        timer.DelayExecute([&] { seen_by_next = sum; }, 0);
      },
      1);
  session->Wait(kSecond);
  EXPECT_NE(sum, 0U);
  EXPECT_EQ(seen_by_next, sum);
}

// A wait on another thread starts each run as soon as the one before has ended. A settle must
// still return between two of them, with nothing running, and leave every run at its host time.
TEST_F(Timer, SettleReturnsBetweenTheRunsOfAWaitOnAnotherThread) {
  constexpr int kRuns = 200;
  std::atomic<int> started{0};
  std::atomic<bool> inside{false};
  std::vector<double> at;
  timer.RecurringExecute(
      [&] {
        inside.store(true);
        at.push_back(session->Now());
        started.fetch_add(1);
        // Long enough that the wait below lasts well beyond the settle.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        inside.store(false);
      },
      1, kRuns, true);
  std::thread mover([&] { session->Wait(kRuns * kSecond); });
  // From the second run on, the wait runs them back to back.
  while (started.load() < 2) {
    std::this_thread::yield();
  }
  session->Settle();
  const bool ran_at_settle = inside.load();
  const int started_at_settle = started.load();
  mover.join();

  EXPECT_FALSE(ran_at_settle);
  EXPECT_LT(started_at_settle, kRuns);
  std::vector<double> expected(kRuns);
  std::iota(expected.begin(), expected.end(), 0.0);
  EXPECT_EQ(at, expected);
}

TEST_F(Timer, KeepsTasksAcrossAnUnloadOfThePlugin) {
  ASSERT_TRUE(session->Load(FakePluginPath()));
  timer.DelayExecute(Recorder("kept"), 30);
  timer.DelayExecute([&] { timer.RecurringExecute(Recorder("kept-recurring"), 30, -1, true); }, 1);
  session->Unload();
  session->Wait(31 * kSecond);
  EXPECT_EQ(runs,
            (std::vector<TaskRun>{{"kept-recurring", 1}, {"kept", 30}, {"kept-recurring", 31}}));
  EXPECT_EQ(session->Timer().TaskThreads().size(), 1U);
}

TEST_F(Timer, ATaskThatThrowsIsReportedAndKeepsItsLaterRuns) {
  std::atomic<int> runs_of_thrower{0};
  timer.RecurringExecute(
      [&] {
        runs_of_thrower.fetch_add(1);
        throw std::runtime_error("boom");
      },
      10, 3, true);
  timer.DelayExecute([] { throw std::runtime_error("bang"); }, 15);
  session->Wait(30 * kSecond);
  EXPECT_EQ(runs_of_thrower.load(), 3);
  EXPECT_EQ(session.Field(sandbox::EventKind::kTaskError, "error"),
            (std::vector<nlohmann::ordered_json>{"boom", "boom", "bang", "boom"}));
  EXPECT_EQ(session.Field(sandbox::EventKind::kTaskError, "thread"),
            (std::vector<nlohmann::ordered_json>{"own", "own", "chat", "own"}));
}

// A background wait hands its last task over and does not wait for it: the wait returns once
// the task is inside a query of the permissions plugin (here it says so itself). The run takes
// host time until the end of that wait at least, so its next comes one interval after that,
// and the next wait lets it end first.
TEST_F(Timer, ABackgroundWaitLeavesItsLastTaskRunningAndItsNextRunAnIntervalAfterIt) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> finished{0};
  std::vector<double> started;
  timer.DelayExecute(
      [&, released] {
        timer.RecurringExecute(
            [&, released] {
              started.push_back(session->Now());
              session->NoteQueryBegun();
              if (started.size() == 1) {
                released.wait();
              }
              finished.fetch_add(1);
            },
            30, -1, true);
      },
      30);

  session->Wait(35 * kSecond, true);
  EXPECT_EQ(finished.load(), 0);  // still inside its query
  EXPECT_EQ(session->Now(), 35.0);

  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release.set_value();
  });
  session->Wait(29 * kSecond);  // lets the run end first, at 35
  releaser.join();
  EXPECT_EQ(finished.load(), 1);
  session->Wait(kSecond, true);
  session->Settle();
  EXPECT_EQ(started, (std::vector<double>{30, 65}));
}

// Two runs due in one background wait, the first passing two queries: the first runs to its
// end at its time, and the wait returns with the second inside its own query.
TEST_F(Timer, ABackgroundWaitReturnsWithItsLastTaskInsideItsQuery) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> started{0};
  std::atomic<bool> second_in_query{false};
  std::vector<double> at;
  timer.DelayExecute(
      [&, released] {
        timer.RecurringExecute(
            [&, released] {
              at.push_back(session->Now());
              if (started.fetch_add(1) == 0) {
                session->NoteQueryBegun();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                session->NoteQueryBegun();
                return;
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(50));
              second_in_query.store(true);
              session->NoteQueryBegun();
              released.wait();
            },
            10, 2, true);
      },
      10);

  session->Wait(20 * kSecond, true);
  EXPECT_TRUE(second_in_query.load());
  release.set_value();
  session->Settle();
  EXPECT_EQ(started.load(), 2);
  EXPECT_EQ(at, (std::vector<double>{10, 20}));
}

TEST_F(Timer, EventsCarryTheClockOfTheTaskThatProducedThem) {
  session->Wait(3 * kSecond);
  timer.RecurringExecute([&] { session->Emit(sandbox::EventKind::kEcho, {}); }, 7, 3, true);
  session->Wait(20 * kSecond);
  EXPECT_EQ(session.Field(sandbox::EventKind::kEcho, "t"),
            (std::vector<nlohmann::ordered_json>{3.0, 10.0, 17.0}));
}

}  // namespace
