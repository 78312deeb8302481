// The resident library's writer of the records made inside a hold, compiled against the stand-in
// for a live host's spdlog 0.16 (tests/support/spdlog-0.16): there the logger formats, so the
// writer's logger takes the plugin's pattern itself, and the texts reach it finished.
#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <memory>
#include <string>
#include <vector>

#include "host/host_api.hpp"
#include "records_at_levels_0_16.hpp"
#include "resident/record_writer.hpp"

// Supplies the host's sink list for this test. The vector is a function static, so each call
// returns the same two sinks, and a logger's list can be compared with it pointer by pointer.
std::vector<std::shared_ptr<spdlog::sinks::sink>>& GetLogSinks() {
  static std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks{
      std::make_shared<spdlog::sinks::sink>(), std::make_shared<spdlog::sinks::sink>()};
  return sinks;
}

namespace {

constexpr const char* kPattern = "%D %R [%n][%l] %v";

// Call only after MakeRecordWriter: a failed EXPECT_EQ doesn't stop the function, and back() needs
// a non-empty list.
spdlog::logger& OnlyLogger() {
  const std::vector<spdlog::logger*>& created = spdlog::logger::Created();
  EXPECT_EQ(created.size(), 1U) << "an earlier writer is released when a later one is made";
  return *created.back();
}

TEST(RecordWriter016, IsALoggerOfTheGivenNameOverTheHostsSinksWithThePluginsPattern) {
  cradlebond::resident::MakeRecordWriter("Cradlebond", kPattern);
  const spdlog::logger& logger = OnlyLogger();
  EXPECT_EQ(logger.Name(), "Cradlebond");
  EXPECT_EQ(logger.Sinks(), GetLogSinks());
  EXPECT_EQ(logger.Patterns(), std::vector<std::string>{kPattern});
  EXPECT_EQ(logger.FlushLevels(), std::vector<spdlog::level::level_enum>{spdlog::level::info});
}

TEST(RecordWriter016, RecordsReachTheLatestWriterFinishedAndAtTheirLevel) {
  cradlebond::resident::MakeRecordWriter("Cradlebond", kPattern);
  cradlebond::resident::MakeRecordWriter("Cradlebond", kPattern);
  for (const records_at_levels_0_16::LevelCase& c : records_at_levels_0_16::Cases()) {
    cradlebond::resident::WriteRecord(c.level, c.text);
  }
  records_at_levels_0_16::ExpectEachCaseFinished(OnlyLogger());
}

}  // namespace
