#pragma once

#include <gtest/gtest.h>
#include <spdlog/logger.h>

#include <cstddef>
#include <string>
#include <vector>

#include "resident/record_level.hpp"

// What the plugin's logging unit and the resident library's writer each hand a 0.16 logger: a
// record of every level, whose text 0.16 would garble if it read it as a format or a pattern.
namespace records_at_levels_0_16 {

struct LevelCase {
  cradlebond::resident::RecordLevel level;
  std::string text;
  spdlog::level::level_enum expected_level;
};

inline const std::vector<LevelCase>& Cases() {
  static const std::vector<LevelCase> cases{
      {cradlebond::resident::RecordLevel::kInfo, "refreshed", spdlog::level::info},
      {cradlebond::resident::RecordLevel::kWarning, "a {} and a {0} stay", spdlog::level::warn},
      {cradlebond::resident::RecordLevel::kError, "100% of %v and %n stay", spdlog::level::err},
  };
  return cases;
}

// The logger got each case once, in order, at its level and as the finished text.
inline void ExpectEachCaseFinished(const spdlog::logger& logger) {
  const std::vector<spdlog::logger::Record>& records = logger.Records();
  ASSERT_EQ(records.size(), Cases().size());
  for (std::size_t i = 0; i < Cases().size(); ++i) {
    SCOPED_TRACE(Cases()[i].text);
    EXPECT_EQ(records[i].level, Cases()[i].expected_level);
    EXPECT_EQ(records[i].text, Cases()[i].text);
    EXPECT_FALSE(records[i].as_value) << "0.16 would read the text as a format";
  }
}

}  // namespace records_at_levels_0_16
