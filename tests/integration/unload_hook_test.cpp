// The host calls the plugin's exported Plugin_Unload before it unloads the library, on the
// unloading thread and outside the system loader's lock, and the plugin ends its load there. So a
// chat command that is running when the unload begins may still need the loader (as a record's
// way through the logging library may), and the unload waits for it without holding the loader.
// A host that calls only the library's entry still gets the whole stop from the detach.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "case_names.hpp"
#include "member_and_admin.hpp"
#include "platform/dynamic_library.hpp"
#include "sandbox/platform/system_files.hpp"
#include "tribe_world.hpp"

namespace {

using namespace member_and_admin;
using namespace std::chrono_literals;

// Whether another thread can load and release a system library within `patience`: not while this
// thread's caller holds the loader's lock. The other thread's code is this program's, which stays.
bool LoaderAnswers(std::thread& user, std::chrono::seconds patience) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> answered = done->get_future();
  user = std::thread([done] {
    std::string ignored;
    cradlebond::platform::CloseLibrary(
        cradlebond::platform::OpenLibrary(sandbox::platform::SystemLibraryFileName(), ignored));
    done->set_value();
  });
  return answered.wait_for(patience) == std::future_status::ready;
}

TEST(UnloadHook, WaitsForARunningCommandThatNeedsTheLoaderOutsideTheLoadersLock) {
  RealPluginHost session;
  sandbox::Creature& pup = test_support::AddTribeWorld(session->GetWorld()).pup;
  session->GetWorld().AddPlayer("alice", {.id = 1, .team = 1}).aim = &pup;
  session.Configure({});
  ASSERT_TRUE(session.Load());

  std::promise<void> entered;
  std::thread loader_user;
  bool loader_answered = false;
  // Inside the command's notification, so inside its hold of the load lock.
  session->SetNotificationHook([&] {
    entered.set_value();
    std::this_thread::sleep_for(300ms);  // the unload on the main thread waits for this hold now
    loader_answered = LoaderAnswers(loader_user, 10s);
  });
  std::thread chat([&] { session->Say("alice", "/imprint"); });
  entered.get_future().wait();
  session->Unload();
  chat.join();
  loader_user.join();
  session->SetNotificationHook({});

  EXPECT_TRUE(loader_answered) << "the unload held the loader's lock while it waited";
  EXPECT_EQ(pup.imprinting_quality, 1.0F);
  EXPECT_FALSE(session->RegisteredCommand().has_value());
  EXPECT_EQ(session->OutstandingBlocks(), 0U);
}

struct HostCase {
  const char* name;
  bool calls_hooks;  // false: a host that calls only the library's entry
};

class WholeStop : public ::testing::TestWithParam<HostCase> {};

// The command goes, a task the host keeps does nothing after the unload, the lists' storage is
// given back, and the next load starts afresh.
TEST_P(WholeStop, EndsTheLoadWhetherOrNotTheHostCallsTheHook) {
  RealPluginHost session;
  Populate(session);
  session->SetCallsPluginHooks(GetParam().calls_hooks);
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(session.Load());
    session->Wait(60 * kSeconds);  // the first refresh: both lists hold storage
    ASSERT_GT(session->OutstandingBlocks(), 0U);
    session->Unload();
    EXPECT_FALSE(session->RegisteredCommand().has_value());
    EXPECT_EQ(session->OutstandingBlocks(), 0U);
    session->ForgetRecords();
    session->Wait(120 * kSeconds);
    EXPECT_TRUE(session->Events().OfKind(sandbox::EventKind::kPermissions).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Hosts, WholeStop,
                         ::testing::Values(HostCase{"with_the_hook", true},
                                           HostCase{"entry_only", false}),
                         test_support::NameField());

}  // namespace
