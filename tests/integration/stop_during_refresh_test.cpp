// The host stops the plugin while a refresh is inside the permissions plugin on its own
// thread. The stop runs inside the system loader (the library's detach); it must not wait for
// the permissions plugin, however slow, nor for one that needs the loader itself while it
// answers. The answer that arrives after the stop goes back to the game's allocator.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "case_names.hpp"
#include "member_and_admin.hpp"

namespace {

using namespace member_and_admin;

constexpr auto kLongEnough = std::chrono::seconds(30);

// Holds the first query inside the permissions plugin until released; later queries pass.
class FirstQueryGate {
 public:
  void OnQuery() {
    std::unique_lock lock(mutex_);
    if (queries_++ > 0) {
      return;
    }
    changed_.notify_all();
    changed_.wait_for(lock, kLongEnough, [this] { return released_; });
  }
  bool WaitUntilEntered() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kLongEnough, [this] { return queries_ > 0; });
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int queries_ = 0;
  bool released_ = false;
};

// A hang cannot be recovered from inside the process: the threads involved hold each other.
void EndIfStuck(std::future<void>& done, const char* what) {
  if (done.wait_for(kLongEnough) != std::future_status::ready) {
    std::fprintf(stderr, "%s did not return within 30 s: it waits for the permissions plugin\n",
                 what);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
}

struct Case {
  const char* name;
  bool permissions_use_loader;  // the answer needs the loader, which the stop may hold
};

class StopDuringRefresh : public ::testing::TestWithParam<Case> {};

TEST_P(StopDuringRefresh, ReturnsWhileThePermissionsPluginAnswersAndLeavesNothingBehind) {
  RealPluginHost session;
  Populate(session);
  ASSERT_TRUE(session.Load());
  session->Wait(30 * kSeconds);  // the first refresh: both lists hold storage

  FirstQueryGate gate;
  session->Groups().SetQueryHook([&gate](const std::string&) { gate.OnQuery(); });
  session->SetPermissionsUseLoader(GetParam().permissions_use_loader);
  std::future<void> refresh =
      std::async(std::launch::async, [&session] { session->Wait(30 * kSeconds); });
  ASSERT_TRUE(gate.WaitUntilEntered());

  // The query is held for as long as the stop takes: the stop must end by itself.
  std::future<void> stop = std::async(std::launch::async, [&session] { session->Unload(); });
  EndIfStuck(stop, "the stop");
  EXPECT_EQ(session->RegisteredCommand(), std::nullopt);
  EXPECT_EQ(session->OutstandingBlocks(), 1U);  // the name "Admins", with the query

  gate.Release();
  EndIfStuck(refresh, "the refresh");
  session->Groups().SetQueryHook(nullptr);
  session->SetPermissionsUseLoader(false);
  // The answer and the name went back; the plugin's task asked for nothing more.
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
  EXPECT_EQ(session->Events().OfKind(sandbox::EventKind::kPermissions).size(),
            3U);  // two, then "Admins"

  // The next load starts and refreshes as usual; the old load's task stays quiet.
  ASSERT_TRUE(session.Load());
  session->Wait(30 * kSeconds);
  session->Command("member", "/imprint");
  EXPECT_EQ(session.LastAnswer(), kImprinted);
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

INSTANTIATE_TEST_SUITE_P(PermissionsPlugins, StopDuringRefresh,
                         ::testing::Values(Case{"slow", false}, Case{"using_the_loader", true}),
                         test_support::NameField());

// Many stops, each landing at another point of a refresh of lists of many ids: between steps,
// inside one, inside the permissions plugin. Whatever the point, the stop ends, the lists are
// whole while loaded, and once the refresh is over every block has gone back.
TEST(StopDuringRefreshAnywhere, EveryStopEndsAndGivesEverythingBack) {
  RealPluginHost session;
  Populate(session);
  std::vector<std::uint64_t> many(20'000, 7);
  session->Groups().Add("Breeders", many);
  session->Groups().Add("Admins", many);
  for (int cycle = 0; cycle < 40; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    session->Groups().SetQueryDelay(std::chrono::microseconds(cycle % 4 == 0 ? 0 : 50 * cycle));
    ASSERT_TRUE(session.Load());
    session->Wait(30 * kSeconds);
    session->Wait(30 * kSeconds, true);
    std::this_thread::sleep_for(std::chrono::microseconds(37 * cycle));
    std::future<void> stop = std::async(std::launch::async, [&session] { session->Unload(); });
    EndIfStuck(stop, "the stop");
    session->Settle();
    ASSERT_EQ(session->OutstandingBlocks(), 0U);
  }
}

}  // namespace
