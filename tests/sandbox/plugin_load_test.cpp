// Loading and unloading a plugin library, with the fake plugin.
#include <gtest/gtest.h>

#include "fake_plugin_host.hpp"
#include "host/host_api.hpp"
#include "sandbox/host/text.hpp"

namespace {

using nlohmann::ordered_json;

TEST(PluginLoad, LoadRunsTheLibrarysStartAndUnloadItsStop) {
  FakePluginHost session;
  session->GetWorld().AddPlayer("alice", {});
  // Taken after the player is added, so blocks held for the player are part of the baseline and
  // only the plugin's own show up as a difference.
  const std::size_t before = session->OutstandingBlocks();

  ASSERT_TRUE(session->Load(FakePluginPath()));
  EXPECT_TRUE(session->IsLoaded());
  EXPECT_EQ(session->OutstandingBlocks(), before + 1);  // the fake's command word
  session->Say("alice", "/fake hello");
  ASSERT_EQ(session->LastNotifications().size(), 1U);
  EXPECT_EQ(session->LastNotifications()[0].text, "/fake hello");
  session->Unload();

  EXPECT_FALSE(session->IsLoaded());
  const std::vector<sandbox::Event> events = session->Events().All();
  // Comparing the dumped text fixes the order of the keys as well as their values.
  EXPECT_EQ(session->Events().OfKind(sandbox::EventKind::kLoad).at(0).dump(),
            R"({"event":"load","t":0.0,"loaded":true,"command":"/fake"})");
  // A null command means that the plugin left none registered. The memory figure is the number of
  // blocks still outstanding, which must be back at the count taken before the load.
  EXPECT_EQ(session->Events().OfKind(sandbox::EventKind::kUnload).at(0).dump(),
            R"({"event":"unload","t":0.0,"command":null,"memory":)" + std::to_string(before) + "}");
}

TEST(PluginLoad, TheLibraryReallyUnloadsAndStartsAnewOnTheNextLoad) {
  FakePluginHost session;
  // The config has to be written before each load. The second load must report "/second"; state
  // surviving from the first one could show up as "/first" again.
  session.WriteConfig("/first");
  ASSERT_TRUE(session->Load(FakePluginPath()));
  session->Unload();
  session.WriteConfig("/second");
  ASSERT_TRUE(session->Load(FakePluginPath()));
  EXPECT_EQ(session.Field(sandbox::EventKind::kLoad, "command"),
            (std::vector<ordered_json>{"/first", "/second"}));
}

TEST(PluginLoad, LogRecordsKeepTheFormatTheLoggerGaveTheSink) {
  FakePluginHost session;
  ASSERT_TRUE(session->Load(FakePluginPath()));
  session->Unload();
  const std::vector<sandbox::Event> logs = session->Events().OfKind(sandbox::EventKind::kLog);
  // The fake plugin's load, its two hooks (the host calls them on the thread that loads and
  // unloads, after the load and before the unload) and its unload's warning.
  ASSERT_EQ(logs.size(), 4U);
  // The record keeps both forms: "text" is the bare message, and "line" is the message as laid out
  // by the logger's own pattern.
  EXPECT_EQ(logs[0].dump(), R"({"event":"log","t":0.0,"logger":"Fake","level":"info",)"
                            R"("text":"loaded with command /fake",)"
                            R"("line":"fake|info|loaded with command /fake"})");
  EXPECT_EQ(logs[1]["text"], "start hook on the loading thread");
  EXPECT_EQ(logs[2]["text"], "stop hook on the loading thread");
  EXPECT_EQ(logs[3]["level"], "warning");
  // Level and text must match within the same record. A record containing "loaded" does exist, but
  // at info level, so asking for it as a warning finds nothing.
  EXPECT_TRUE(session->HasLog(spdlog::level::warn, "unload"));
  EXPECT_FALSE(session->HasLog(spdlog::level::err, "unload"));
  EXPECT_FALSE(session->HasLog(spdlog::level::warn, "loaded"));
}

TEST(PluginLoad, HostReportsTheServerDirectoryAndDecodesUtf8) {
  FakePluginHost session;
  session.WriteConfig("/pr\xC3\xA4gen\xF0\x9F\x98\x80\n");
  EXPECT_EQ(ArkApi::Tools::GetCurrentDir(), session.ServerDir().string());
  ASSERT_TRUE(session->Load(FakePluginPath()));
  // Nine UTF-16 units: the two bytes C3 A4 become the single unit 00E4, while the four bytes F0 9F
  // 98 80 need the surrogate pair D83D DE00. The newline that ends the config line isn't part of
  // the command.
  EXPECT_EQ(session->RegisteredCommand(),
            (FWideString{u'/', u'p', u'r', 0xE4, u'g', u'e', u'n', 0xD83D, 0xDE00}));
}

TEST(PluginLoad, CurrentDirHasNoTrailingSeparator) {
  // Not the temporary folder itself, which Windows names with a separator at its end.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "server";
  // Appending an empty path adds a separator at the end, which the host must drop when it reports
  // the directory.
  sandbox::Session session(
      {.server_dir = dir / "", .permissions_library = {}, .trace = false, .note = {}});
  EXPECT_EQ(ArkApi::Tools::GetCurrentDir(), dir.string());
}

TEST(PluginLoad, AFailedLoadSaysWhy) {
  // Declared before the session because the note callback writes into it by reference. The session
  // is destroyed first, so the vector outlives any note it may still send.
  std::vector<std::string> notes;
  const std::filesystem::path dir = std::filesystem::temp_directory_path();
  sandbox::Session session({.server_dir = dir,
                            .permissions_library = {},
                            .trace = false,
                            .note = [&](const std::string& note) { notes.push_back(note); }});
  const sandbox::LoadResult result = session.Load(dir / "no-such-plugin.so");
  EXPECT_FALSE(result);
  EXPECT_NE(result.error.find("no-such-plugin.so"), std::string::npos);
  EXPECT_FALSE(result.plugin_logged);
  EXPECT_FALSE(session.IsLoaded());
  // A failed load is recorded as well, with a null command and an error naming the file, just like
  // the returned result.
  const sandbox::Event event = session.Events().OfKind(sandbox::EventKind::kLoad).at(0);
  EXPECT_EQ(event["loaded"], false);
  EXPECT_TRUE(event["command"].is_null());
  EXPECT_NE(event["error"].get<std::string>().find("no-such-plugin.so"), std::string::npos);
  // With nothing loaded, unloading is allowed and leaves no unload event behind.
  session.Unload();
  EXPECT_TRUE(session.Events().OfKind(sandbox::EventKind::kUnload).empty());
  EXPECT_EQ(notes.size(), 2U);
}

TEST(PluginLoad, OnlyOneSessionRunsAtATime) {
  FakePluginHost session;
  // The constructor itself throws while another session exists, and the running one must stay the
  // current session afterwards.
  EXPECT_THROW(sandbox::Session({.server_dir = session.ServerDir(),
                                 .permissions_library = {},
                                 .trace = false,
                                 .note = {}}),
               sandbox::Error);
  EXPECT_EQ(sandbox::Session::Current(), &*session);
}

using PluginLoadDeathTest = ::testing::Test;

TEST_F(PluginLoadDeathTest, ACommandLeftBehindByAnUnloadedPluginIsNotCalled) {
  // In this style the child process runs the test again from its start up to the death statement,
  // instead of continuing from a bare fork, which is unreliable once a process has several
  // threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FakePluginHost session;
  session->GetWorld().AddPlayer("alice", {});
  // The second config line makes the fake plugin leave its chat command registered when it
  // unloads.
  session.WriteConfig("/stale\nkeep-command\n");
  ASSERT_TRUE(session->Load(FakePluginPath()));
  session->Unload();
  // The leftover command is named here, where an unload that cleaned up reports null.
  EXPECT_EQ(session.Field(sandbox::EventKind::kUnload, "command"),
            std::vector<ordered_json>{"/stale"});
  // The callback's code went away with the library, so the host has to stop with a message naming
  // the command instead of jumping into it.
  EXPECT_DEATH(session->Say("alice", "/stale"), "plugin bug: the chat command \"/stale\" is still");
}

}  // namespace
