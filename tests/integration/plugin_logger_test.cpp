// The plugin's logger: named "Cradlebond", over the host's shared sinks, with its own pattern.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "game_units.hpp"
#include "host/host_api.hpp"
#include "real_plugin_host.hpp"

namespace {

TEST(PluginLogger, RecordsCarryTheNameLevelAndPatternOnTheHostsSinks) {
  RealPluginHost session;
  session.WriteConfigText(R"({"General": []})");
  session.Load();
  const std::vector<sandbox::Event> logs = session->Events().OfKind(sandbox::EventKind::kLog);
  ASSERT_EQ(logs.size(), 1U);
  EXPECT_EQ(logs[0]["logger"], "Cradlebond");
  EXPECT_EQ(logs[0]["level"], "error");
  const std::string line = logs[0]["line"];
  // "%D %R [%n][%l] %v": date, hours and minutes, name, level, message.
  EXPECT_TRUE(std::regex_match(
      line,
      std::regex(
          R"(\d\d/\d\d/\d\d \d\d:\d\d \[Cradlebond\]\[error\] Cradlebond did not start: .*)")))
      << line;
}

TEST(PluginLogger, AnEmptySinkListStillStartsThePlugin) {
  std::vector<std::shared_ptr<spdlog::sinks::sink>> saved = GetLogSinks();
  GetLogSinks().clear();
  {
    RealPluginHost session;
    session.Configure({});
    EXPECT_TRUE(session.Load());
    EXPECT_EQ(session->RegisteredCommand(), test_support::Units(u"/imprint"));
    session->Unload();
    EXPECT_EQ(session->OutstandingBlocks(), 0U);
  }
  GetLogSinks() = saved;
}

}  // namespace
