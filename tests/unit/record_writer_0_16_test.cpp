// The resident library's writer of the records made inside a hold, compiled against the stand-in
// for a live host's spdlog 0.16 (tests/support/spdlog-0.16): there the logger formats, so the
// writer's logger takes the plugin's pattern itself, and the texts reach it finished.
#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <memory>
#include <string>
#include <vector>

#include "host/host_api.hpp"
#include "resident/record_writer.hpp"

std::vector<std::shared_ptr<spdlog::sinks::sink>>& GetLogSinks() {
  static std::vector<std::shared_ptr<spdlog::sinks::sink>> sinks{
      std::make_shared<spdlog::sinks::sink>(), std::make_shared<spdlog::sinks::sink>()};
  return sinks;
}

namespace {

constexpr const char* kPattern = "%D %R [%n][%l] %v";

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
  struct Case {
    cradlebond::resident::RecordLevel level;
    std::string text;
    spdlog::level::level_enum expected_level;
  };
  const std::vector<Case> cases{
      {cradlebond::resident::RecordLevel::kInfo, "refreshed", spdlog::level::info},
      {cradlebond::resident::RecordLevel::kWarning, "a {} and a {0} stay", spdlog::level::warn},
      {cradlebond::resident::RecordLevel::kError, "100% of %v and %n stay", spdlog::level::err},
  };
  cradlebond::resident::MakeRecordWriter("Cradlebond", kPattern);
  cradlebond::resident::MakeRecordWriter("Cradlebond", kPattern);
  for (const Case& c : cases) {
    cradlebond::resident::WriteRecord(c.level, c.text);
  }
  const std::vector<spdlog::logger::Record>& records = OnlyLogger().Records();
  ASSERT_EQ(records.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(records[i].level, cases[i].expected_level);
    EXPECT_EQ(records[i].text, cases[i].text);
    EXPECT_FALSE(records[i].as_value) << "0.16 would read the text as a format";
  }
}

}  // namespace
