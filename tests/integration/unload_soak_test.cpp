// Hundreds of starts and stops in one host process, as a server that reloads its plugins over
// weeks would see them. Every stop leaves a refresh task behind in the host's timer, which keeps
// firing it; those tasks must stay quiet for good, every stop must give back each block of the
// game allocator, and every start must work as the first did.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "game_units.hpp"
#include "member_and_admin.hpp"

namespace {

using namespace member_and_admin;

std::string Answer(RealPluginHost& session, const char* player) {
  session->Command(player, "/imprint");
  return session.LastAnswer();
}

std::size_t PermissionQueries(RealPluginHost& session) {
  return session->Events().OfKind(sandbox::EventKind::kPermissions).size();
}

TEST(UnloadSoak, EachStopGivesEverythingBackWhileEarlierTasksKeepFiring) {
  constexpr int kCycles = 200;
  RealPluginHost session;
  Populate(session);
  std::mutex threads_mutex;
  std::set<std::thread::id> query_threads;
  session->Groups().SetQueryHook([&](const std::string&) {
    const std::lock_guard lock(threads_mutex);
    query_threads.insert(std::this_thread::get_id());
  });

  // The permissions plugin in turn answers, cannot be bound, and throws.
  const sandbox::PermissionsMode modes[] = {sandbox::PermissionsMode::kPresent,
                                            sandbox::PermissionsMode::kAbsent,
                                            sandbox::PermissionsMode::kThrowing};
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    const sandbox::PermissionsMode mode = modes[cycle % 3];
    session->SetPermissionsMode(mode);
    ASSERT_TRUE(session.Load());
    ASSERT_EQ(session->RegisteredCommand(), test_support::Units(u"/imprint"));
    EXPECT_EQ(Answer(session, "member"), kNotInTribe);

    // This load's first refresh comes at 60 s; the tasks of every earlier load fire twice.
    const std::size_t queries_before = PermissionQueries(session);
    session->Wait(61 * kSeconds);
    const bool answered = mode == sandbox::PermissionsMode::kPresent;
    // Both groups when it answers, the first only when it throws, none when it is absent.
    const std::size_t queries = PermissionQueries(session);
    const std::size_t expected_queries =
        answered ? 2U : (mode == sandbox::PermissionsMode::kThrowing ? 1U : 0U);
    EXPECT_EQ(queries - queries_before, expected_queries);
    EXPECT_EQ(Answer(session, "member"), answered ? kImprinted : kNotInTribe);
    EXPECT_EQ(Answer(session, "admin"), answered ? kImprinted : kNotInTribe);

    session->Unload();
    ASSERT_EQ(session->OutstandingBlocks(), 0U);
    ASSERT_EQ(session->RegisteredCommand(), std::nullopt);
    // One recurring task per earlier load is kept, and none of them ever asks again.
    EXPECT_EQ(session->Timer().Pending(), static_cast<std::size_t>(cycle + 1));
    session->Wait(45 * kSeconds);
    EXPECT_EQ(PermissionQueries(session), queries);
  }
  session->Groups().SetQueryHook(nullptr);
  EXPECT_EQ(query_threads, std::set<std::thread::id>{session->Timer().WorkerThreadId()});
}

TEST(UnloadSoak, StartsAndStopsWhileTheTimerRunsOnAnotherThread) {
  constexpr int kCycles = 100;
  RealPluginHost session;
  Populate(session);
  std::atomic<bool> stop{false};
  std::thread timer([&session, &stop] {
    while (!stop.load()) {
      session->Wait(kSeconds);
    }
  });

  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    ASSERT_TRUE(session.Load());
    // The clock runs on by itself; this load's first refresh lets the member in.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string answer;
    while ((answer = Answer(session, "member")) == kNotInTribe &&
           std::chrono::steady_clock::now() < give_up) {
      std::this_thread::yield();
    }
    EXPECT_EQ(answer, kImprinted);
    session->Unload();
    // The stop does not wait for a refresh inside the permissions plugin; once that refresh is
    // over, its name and answer are back too.
    session->Settle();
    ASSERT_EQ(session->OutstandingBlocks(), 0U);
  }
  stop.store(true);
  timer.join();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

}  // namespace
