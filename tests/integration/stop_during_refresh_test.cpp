// The host stops the plugin while a refresh is inside the permissions plugin on the worker
// thread. The stop runs inside the system loader (the library's detach), and it waits for the
// refresh; the refresh must therefore never need the loader itself before it has left the plugin,
// or the server hangs at its stop.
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

#include "plugin_session.hpp"

namespace {

constexpr std::int64_t kSeconds = 1'000'000;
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
    std::fprintf(stderr,
                 "%s did not return within 30 s: the stop and the refresh wait for each "
                 "other\n",
                 what);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  }
}

TEST(StopDuringRefresh, WaitsForTheRefreshThenGivesEverythingBack) {
  PluginSession session;
  session.Configure(true, "Breeders", false, "/imprint");
  session->Groups().Add("Admins", {1});
  session->Groups().Add("Breeders", {2});
  ASSERT_TRUE(session.Load());
  session->Wait(60 * kSeconds);  // the first refresh: both lists hold storage

  FirstQueryGate gate;
  session->Groups().SetQueryHook([&gate](const std::string&) { gate.OnQuery(); });
  std::future<void> refresh =
      std::async(std::launch::async, [&session] { session->Wait(30 * kSeconds); });
  ASSERT_TRUE(gate.WaitUntilEntered());

  std::future<void> stop = std::async(std::launch::async, [&session] { session->Unload(); });
  // Long enough for the stop to reach the point where it waits for the refresh; were it not
  // there yet, the refresh would simply finish first.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  gate.Release();
  EndIfStuck(stop, "the stop");
  EndIfStuck(refresh, "the refresh");
  session->Groups().SetQueryHook(nullptr);

  EXPECT_EQ(session->RegisteredCommand(), std::nullopt);
  EXPECT_EQ(session->OutstandingBlocks(), 0U);

  // The next load starts and refreshes as usual; the old load's task stays quiet.
  session->GetWorld().AddPlayer("member", {.id = 2, .team = 1});
  sandbox::Creature& pup = session->GetWorld().AddCreature("pup", 1, true);
  session->PlayerNamed("member").aim = &pup;
  ASSERT_TRUE(session.Load());
  session->Wait(60 * kSeconds);
  session->Command("member", "/imprint");
  EXPECT_EQ(session.LastAnswer(), "Dino Max Imprinted!");
  session->Unload();
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

}  // namespace
