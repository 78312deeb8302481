// The plugin finds its resident library beside itself. A plugin installed without it still
// answers chat commands, says what is missing, and schedules no task it could not make safe.
#include <gtest/gtest.h>

#include <filesystem>

#include "plugin_session.hpp"

namespace {

namespace fs = std::filesystem;

TEST(ResidentLibrary, PluginWithoutItRunsWithoutRefreshingAndSaysSo) {
  const fs::path lonely = fs::temp_directory_path() / "cradlebond-without-resident";
  fs::create_directories(lonely);
  const fs::path plugin = lonely / PluginSession::PluginPath().filename();
  fs::copy_file(PluginSession::PluginPath(), plugin, fs::copy_options::overwrite_existing);

  {
    PluginSession session;
    session.Configure(false, "", false, "/imprint");
    session->Groups().Add("Admins", {1});
    ASSERT_TRUE(session->Load(plugin));
    EXPECT_TRUE(session->HasLog(spdlog::level::err, "cannot bind the resident library"));
    EXPECT_EQ(session->RegisteredCommand(), FWideString(u"/imprint"));
    session->Wait(120'000'000);
    EXPECT_TRUE(session->Events().OfKind("permissions").empty());
    EXPECT_EQ(session->Timer().Pending(), 0U);
    session->Unload();
    EXPECT_EQ(session->OutstandingBlocks(), 0U);
  }
  fs::remove_all(lonely);
}

}  // namespace
