// The plugin's logging unit compiled against a stand-in for the spdlog 0.16 that a live host
// carries (tests/support/spdlog-0.16): there the logger formats, so the pattern goes on the
// logger, and what the plugin writes reaches it finished.
#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <memory>
#include <string>
#include <vector>

#include "common/logger.hpp"
#include "host/host_api.hpp"
#include "records_at_levels_0_16.hpp"

// Static, so each call returns the same three sinks: a test below compares a logger's sinks with
// this list, and shared_ptr equality goes by address.
std::vector<std::shared_ptr<spdlog::sinks::sink>>& GetLogSinks() {
  static std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks{
      std::make_shared<spdlog::sinks::sink>(), std::make_shared<spdlog::sinks::sink>(),
      std::make_shared<spdlog::sinks::sink>()};
  return sinks;
}

namespace {

// Call this after CreatePluginLogger: back() on an empty list is undefined, and EXPECT_EQ reports
// a wrong size without stopping. Each test creates a logger, so when they share a process a size
// of one also requires earlier loggers to have left the list.
spdlog::logger& OnlyLogger() {
  const std::vector<spdlog::logger*>& created = spdlog::logger::Created();
  EXPECT_EQ(created.size(), 1U);
  return *created.back();
}

TEST(HostLogger016, TheLoggerIsNamedForThePluginOverAllTheHostsSinksWithItsOwnPattern) {
  cradlebond::CreatePluginLogger(nullptr);
  const spdlog::logger& logger = OnlyLogger();
  EXPECT_EQ(logger.Name(), "Cradlebond");
  EXPECT_EQ(logger.Sinks(), GetLogSinks());
  EXPECT_EQ(logger.Patterns(), std::vector<std::string>{"%D %R [%n][%l] %v"});
  EXPECT_EQ(logger.FlushLevels(), std::vector<spdlog::level::level_enum>{spdlog::level::info});
}

TEST(HostLogger016, ALaterLoadReplacesTheLogger) {
  cradlebond::CreatePluginLogger(nullptr);
  // Kept for its address alone and not dereferenced later, since the second load may have
  // destroyed this logger.
  const spdlog::logger* first = &OnlyLogger();
  cradlebond::CreatePluginLogger(nullptr);
  EXPECT_NE(&OnlyLogger(), first);
  cradlebond::LogInfo("after the second");
  EXPECT_EQ(OnlyLogger().Records().size(), 1U);
}

TEST(HostLogger016, RecordsReachTheLoggerFinishedAndAtTheirLevel) {
  cradlebond::CreatePluginLogger(nullptr);
  for (const records_at_levels_0_16::LevelCase& c : records_at_levels_0_16::Cases()) {
    cradlebond::WriteLogRecord(c.level, c.text);
  }
  records_at_levels_0_16::ExpectEachCaseFinished(OnlyLogger());
}

// The call sites format with the plugin's fmt, once; what their arguments hold is not a format.
TEST(HostLogger016, TheCallSitesFormatOnceWithThePluginsOwnLibrary) {
  cradlebond::CreatePluginLogger(nullptr);
  // The first placeholder takes "100%" and the second takes "{}", which stays in the text. A
  // second formatting pass would find that {} with no argument left for it.
  cradlebond::LogError("Cradlebond did not start: {} of {}", "100%", "{}");
  const std::vector<spdlog::logger::Record>& records = OnlyLogger().Records();
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0].level, spdlog::level::err);
  EXPECT_EQ(records[0].text, "Cradlebond did not start: 100% of {}");
}

// Whatever a record quotes, no control character and no byte that is not UTF-8 reaches the host:
// a log viewer would act on the one and show the other as garbage.
TEST(HostLogger016, ARecordIsEscapedOnItsWayToTheHost) {
  cradlebond::CreatePluginLogger(nullptr);
  cradlebond::LogWarning("Group members not refreshed: {}", "bad\x1B[2J\nnext\xFF");
  const std::vector<spdlog::logger::Record>& records = OnlyLogger().Records();
  ASSERT_EQ(records.size(), 1U);
  EXPECT_EQ(records[0].text, "Group members not refreshed: bad\\u001B[2J\\u000Anext\\xFF");
}

}  // namespace
