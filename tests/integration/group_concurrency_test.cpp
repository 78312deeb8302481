// The chat thread's membership tests against refreshes on the refresh's own thread. Run under
// ThreadSanitizer as well: a read of a list outside its lock is reported there even when the
// answers come out right.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "real_plugin_host.hpp"
#include "tribe_world.hpp"

namespace {

constexpr std::int64_t kSeconds = 1'000'000;
constexpr std::uint64_t kAdminId = 4242;

// Holds the permissions plugin inside its call until released, and tells when it got there.
class Gate {
 public:
  void Block() {
    std::unique_lock lock(mutex_);
    entered_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
  }
  bool WaitUntilEntered() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [this] { return entered_; });
  }
  void Release() {
    const std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  bool Released() {
    const std::lock_guard lock(mutex_);
    return released_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool entered_ = false;
  bool released_ = false;
};

TEST(GroupConcurrency, MembershipTestsNeverWaitForThePermissionsPlugin) {
  RealPluginHost session;
  session.Configure({.require_group = true, .group = "Breeders"});
  session->GetWorld().AddPlayer("member", {.id = 1001, .team = 1});
  session->PlayerNamed("member").aim = &test_support::AddTribeWorld(session->GetWorld()).pup;
  session->Groups().Add("Breeders", {1001});
  ASSERT_TRUE(session.Load());
  session->Wait(30 * kSeconds);

  Gate gate;
  session->Groups().SetQueryHook([&gate](const std::string&) { gate.Block(); });
  std::thread timer([&session] { session->Wait(30 * kSeconds); });
  ASSERT_TRUE(gate.WaitUntilEntered());

  // The refresh is stuck inside the permissions plugin; the chat thread is not.
  for (int i = 0; i < 3; ++i) {
    session->Command("member", "/imprint");
    EXPECT_EQ(session.LastAnswer(), "Dino Max Imprinted!");
  }
  EXPECT_FALSE(gate.Released());

  gate.Release();
  timer.join();
  session->Groups().SetQueryHook(nullptr);
}

TEST(GroupConcurrency, TestsSeeEitherTheWholeOldListOrTheWholeNewOne) {
  RealPluginHost session;
  session.Configure({.require_group = true, .group = "Admins"});
  session->GetWorld().AddPlayer("admin", {.id = kAdminId, .team = 1});
  session->PlayerNamed("admin").aim =
      &test_support::AddTribeWorld(session->GetWorld(), {.stranger_tribe = 9}).stranger;

  // The admin stands last in one list and first in the other: a reader that saw a list emptied,
  // half copied or with its count ahead of its contents would miss them.
  std::vector<std::uint64_t> others(20'000);
  for (std::size_t i = 0; i < others.size(); ++i) {
    others[i] = 90'000 + i;
  }
  session->Groups().Add("Admins", others);
  session->Groups().Add("Admins", {kAdminId});
  std::atomic<int> admin_queries{0};
  session->Groups().SetQueryHook([&session, &others, &admin_queries](const std::string& group) {
    if (group != "Admins") {
      return;
    }
    const bool admin_last = admin_queries.fetch_add(1) % 2 == 1;
    session->Groups().Clear("Admins");
    if (admin_last) {
      session->Groups().Add("Admins", others);
      session->Groups().Add("Admins", {kAdminId});
    } else {
      session->Groups().Add("Admins", {kAdminId});
      session->Groups().Add("Admins", others);
    }
  });
  ASSERT_TRUE(session.Load());
  session->Wait(30 * kSeconds);

  constexpr int kRefreshes = 200;
  std::atomic<bool> done{false};
  std::thread timer([&session, &done] {
    for (int i = 0; i < kRefreshes; ++i) {
      session->Wait(30 * kSeconds);
    }
    done.store(true);
  });
  int commands = 0;
  int refused = 0;
  while (!done.load()) {
    session->Command("admin", "/imprint");
    ++commands;
    if (session.LastAnswer() != "Dino Max Imprinted!") {
      ++refused;
    }
  }
  timer.join();
  session->Groups().SetQueryHook(nullptr);
  EXPECT_GT(commands, 0);
  EXPECT_EQ(refused, 0) << "of " << commands << " commands";
  EXPECT_GE(admin_queries.load(), kRefreshes);
}

}  // namespace
