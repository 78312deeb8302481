// The resident library's formatter for the host's 1.x sinks writes a record's time in local
// time: in a zone ten hours east of UTC, 20:30 UTC on the 4th is 06:30 on the 5th.
#include <gtest/gtest.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/details/os.h>
#include <spdlog/formatter.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "resident/log_formatter.hpp"
#include "time_zone.hpp"

namespace {

using test_support::SetTimeZone;

TEST(LogFormatter, ARecordsTimeIsInLocalTime) {
  SetTimeZone("LOC-10");
  std::unique_ptr<spdlog::formatter> formatter;
  cradlebond::resident::MakeLogFormatter("%D %R [%n][%l] %v", &formatter);
  ASSERT_NE(formatter, nullptr);

  spdlog::details::log_msg record(spdlog::source_loc{}, "Cradlebond", spdlog::level::info,
                                  "refreshed");
  // 2021-03-04 20:30:00 UTC.
  record.time = std::chrono::system_clock::time_point(std::chrono::seconds(1614889800));
  spdlog::memory_buf_t line;
  formatter->format(record, line);
  EXPECT_EQ(std::string(line.data(), line.size()),
            std::string("03/05/21 06:30 [Cradlebond][info] refreshed") +
                spdlog::details::os::default_eol);
}

}  // namespace
