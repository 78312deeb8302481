// The plugin finds its resident library beside itself. A plugin installed without it, or beside
// one of another version (as a server holds after an update, the first one being pinned), still
// answers chat commands, says what to do, and schedules no task it could not make safe.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>

#include "case_names.hpp"
#include "game_units.hpp"
#include "platform/dynamic_library.hpp"
#include "real_plugin_host.hpp"
#include "resident/resident_interface.hpp"

namespace {

namespace fs = std::filesystem;

struct Installation {
  const char* name;
  // The file put beside the plugin as its resident library; empty: none.
  fs::path resident;
  const char* record;
};

class ResidentLibrary : public ::testing::TestWithParam<Installation> {};

TEST_P(ResidentLibrary, PluginWithoutAFittingOneRunsWithoutRefreshingAndSaysWhatToDo) {
  const fs::path folder =
      fs::temp_directory_path() / ("cradlebond-resident-" + std::string(GetParam().name));
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path plugin = folder / RealPluginHost::PluginPath().filename();
  fs::copy_file(RealPluginHost::PluginPath(), plugin);
  if (!GetParam().resident.empty()) {
    fs::copy_file(GetParam().resident,
                  folder / cradlebond::platform::LibraryFileName("CradlebondResident"));
  }

  {
    RealPluginHost session;
    session.Configure({});
    session->Groups().Add("Admins", {1});
    ASSERT_TRUE(session->Load(plugin));
    EXPECT_TRUE(session->HasLog(spdlog::level::err, GetParam().record));
    EXPECT_EQ(session->RegisteredCommand(), test_support::Units(u"/imprint"));
    session->Wait(120'000'000);
    EXPECT_TRUE(session->Events().OfKind(sandbox::EventKind::kPermissions).empty());
    EXPECT_EQ(session->Timer().Pending(), 0U);
    session->Unload();
    EXPECT_EQ(session->OutstandingBlocks(), 0U);
  }
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Installations, ResidentLibrary,
    ::testing::Values(
        Installation{"missing", {}, "cannot bind the resident library"},
        Installation{"of_another_version", OTHER_RESIDENT,
                     "is of another version of Cradlebond (interface 8, this plugin needs "
                     "interface 7). It stays loaded until the server ends: restart the server"},
        Installation{"without_an_interface",
                     sandbox::ExecutableDirectory() / "permissions" /
                         cradlebond::platform::LibraryFileName("Permissions"),
                     "(an earlier interface, this plugin needs interface 7)"}),
    test_support::NameField());

// The resident library's gate on its own: a close waits for a step that is running, unless the
// process is ending, when the thread running it may be gone with the gate still held.
class ResidentLoadLock : public ::testing::TestWithParam<bool> {};

std::mutex step_mutex;
std::promise<void>* step_entered = nullptr;
std::shared_future<void>* step_released = nullptr;

void HeldStep() {
  step_entered->set_value();
  step_released->wait();
}

TEST_P(ResidentLoadLock, EndingALoadWaitsForARunningStepUnlessTheProcessIsEnding) {
  const bool process_ending = GetParam();
  std::string error;
  const cradlebond::platform::LibraryHandle library = cradlebond::platform::OpenLibrary(
      sandbox::ExecutableDirectory() / cradlebond::platform::LibraryFileName("CradlebondResident"),
      error);
  ASSERT_NE(library, nullptr) << error;
  const auto get = reinterpret_cast<const cradlebond::resident::Interface* (*)()>(
      cradlebond::platform::FindSymbol(library, "CradlebondResidentInterface"));
  ASSERT_NE(get, nullptr);
  const cradlebond::resident::Interface& resident = *get();
  ASSERT_EQ(resident.version, cradlebond::resident::kInterfaceVersion);

  const std::lock_guard lock(step_mutex);
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  step_entered = &entered;
  step_released = &released;
  resident.begin_load();
  std::function<void()> task;
  resident.make_task(&HeldStep, &task);
  std::future<void> running = std::async(std::launch::async, task);
  entered.get_future().wait();

  std::future<void> closed =
      std::async(std::launch::async, [&] { resident.end_load(process_ending); });
  const bool closed_while_held =
      closed.wait_for(std::chrono::milliseconds(process_ending ? 30'000 : 200)) ==
      std::future_status::ready;
  EXPECT_EQ(closed_while_held, process_ending);
  release.set_value();
  running.get();
  closed.get();
  // Closed either way: the task does nothing now.
  task();
  // The library stays loaded, as the plugin leaves it: the tasks' code is in it.
}

INSTANTIATE_TEST_SUITE_P(Ends, ResidentLoadLock, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& each) {
                           return std::string(each.param ? "at_process_end" : "at_unload");
                         });

}  // namespace
