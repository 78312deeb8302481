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
#include <vector>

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

// Each load's refresh runs on a thread the host starts for it, and the host keeps that thread
// for good. After the load's stop the thread still wakes every 30 s; its task must find its load
// ended and return, so that nothing of the plugin runs there again: no game lookup, no game
// call, no query of the permissions plugin, not even while a later load runs.
TEST(UnloadSoak, EachStopGivesEverythingBackWhileEarlierTasksKeepFiring) {
  constexpr int kCycles = 200;
  RealPluginHost session(true);
  Populate(session);
  std::mutex threads_mutex;
  std::vector<std::thread::id> query_threads;
  session->Groups().SetQueryHook([&](const std::string&) {
    const std::lock_guard lock(threads_mutex);
    query_threads.push_back(std::this_thread::get_id());
  });
  const auto plugin_events = [&session] {
    return session->Events().OfKind(sandbox::EventKind::kLookup).size() +
           session->Events().OfKind(sandbox::EventKind::kCall).size() + PermissionQueries(session);
  };

  // The permissions plugin in turn answers, cannot be bound, and throws.
  const sandbox::PermissionsMode modes[] = {sandbox::PermissionsMode::kPresent,
                                            sandbox::PermissionsMode::kAbsent,
                                            sandbox::PermissionsMode::kThrowing};
  std::set<std::thread::id> refresh_threads;
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    const sandbox::PermissionsMode mode = modes[cycle % 3];
    session->SetPermissionsMode(mode);
    ASSERT_TRUE(session.Load());
    ASSERT_EQ(session->RegisteredCommand(), test_support::Units(u"/imprint"));
    EXPECT_EQ(Answer(session, "member"), kNotInTribe);

    // Until this load's first refresh at 30 s only the earlier loads' tasks run.
    const std::size_t before = plugin_events();
    const std::uint64_t runs_before = session->Timer().RunsEnded();
    session->Wait(29 * kSeconds);
    EXPECT_EQ(plugin_events(), before);
    EXPECT_GE(session->Timer().RunsEnded() - runs_before,
              static_cast<std::uint64_t>(cycle * 9 / 10));

    const std::size_t queries_before = PermissionQueries(session);
    query_threads.clear();
    session->Wait(2 * kSeconds);
    const bool answered = mode == sandbox::PermissionsMode::kPresent;
    // Both groups when it answers, the first only when it throws, none when it is absent.
    const std::size_t queries = PermissionQueries(session);
    const std::size_t expected_queries =
        answered ? 2U : (mode == sandbox::PermissionsMode::kThrowing ? 1U : 0U);
    EXPECT_EQ(queries - queries_before, expected_queries);
    EXPECT_EQ(Answer(session, "member"), answered ? kImprinted : kNotInTribe);
    EXPECT_EQ(Answer(session, "admin"), answered ? kImprinted : kNotInTribe);
    // The refresh's own thread: one more the host keeps, new to this load.
    const std::vector<std::thread::id> threads = session->Timer().TaskThreads();
    ASSERT_EQ(threads.size(), static_cast<std::size_t>(cycle + 1));
    EXPECT_TRUE(refresh_threads.insert(threads.back()).second);
    for (const std::thread::id thread : query_threads) {
      EXPECT_EQ(thread, threads.back());
    }

    session->Unload();
    ASSERT_EQ(session->OutstandingBlocks(), 0U);
    ASSERT_EQ(session->RegisteredCommand(), std::nullopt);
    // One recurring task per load is kept, and none of them ever enters the plugin again.
    EXPECT_EQ(session->Timer().Pending(), static_cast<std::size_t>(cycle + 1));
    const std::size_t after_stop = plugin_events();
    session->Wait(45 * kSeconds);
    EXPECT_EQ(plugin_events(), after_stop);
  }
  session->Groups().SetQueryHook(nullptr);
}

TEST(UnloadSoak, StartsAndStopsWhileTheTimerRunsOnAnotherThread) {
  constexpr int kCycles = 100;
  RealPluginHost session;
  Populate(session);
  // Nothing here reads the events, and the wait for each first refresh asks thousands of times.
  session->Events().KeepEvents(false);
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
