// The plugin's records on a sink of the host's that counts its flushes, in a time zone of the
// test's own ten hours east of UTC: each record of level info or above is flushed at once, and
// its time is written in local time.
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/host_api.hpp"
#include "real_plugin_host.hpp"
#include "time_zone.hpp"

namespace {

using test_support::SetTimeZone;

constexpr std::int64_t kSeconds = 1'000'000;

struct WrittenRecord {
  std::string line;  // as the sink's formatter, the plugin's, wrote it
  std::time_t time;
};

class CountingSink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<WrittenRecord> records;
  int flushes = 0;

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    spdlog::memory_buf_t line;
    formatter_->format(message, line);
    records.push_back({std::string(line.data(), line.size()),
                       std::chrono::system_clock::to_time_t(message.time)});
  }
  void flush_() override { ++flushes; }
};

// "%D %R": month/day/year, hours:minutes.
std::string Stamp(std::time_t time, bool local) {
  std::tm parts{};
#ifdef _WIN32
  local ? localtime_s(&parts, &time) : gmtime_s(&parts, &time);
#else
  local ? localtime_r(&time, &parts) : gmtime_r(&time, &parts);
#endif
  char text[32];
  return std::string(text, std::strftime(text, sizeof text, "%m/%d/%y %H:%M", &parts));
}

TEST(PluginLogTime, EachRecordIsFlushedAtOnceAndStampedInLocalTime) {
  SetTimeZone("LOC-10");
  const auto sink = std::make_shared<CountingSink>();
  GetLogSinks().push_back(sink);
  {
    RealPluginHost session;
    session.Configure({.group = "Breeders"});
    session->SetPermissionsMode(sandbox::PermissionsMode::kAbsent);
    ASSERT_TRUE(session.Load());
    session->Wait(30 * kSeconds);  // the first refresh: a warning
    session->SetPermissionsMode(sandbox::PermissionsMode::kPresent);
    session->Wait(30 * kSeconds);  // the next: an info record that refreshes work again
    session->Unload();
  }
  GetLogSinks().pop_back();

  // The start's record of its settings, then the two of the refreshes.
  ASSERT_EQ(sink->records.size(), 3U);
  EXPECT_NE(sink->records[0].line.find("[Cradlebond][info] Cradlebond started"), std::string::npos);
  EXPECT_NE(sink->records[1].line.find("[Cradlebond][warning]"), std::string::npos);
  EXPECT_NE(sink->records[2].line.find("[Cradlebond][info]"), std::string::npos);
  EXPECT_EQ(sink->flushes, 3);
  for (const WrittenRecord& record : sink->records) {
    SCOPED_TRACE(record.line);
    EXPECT_EQ(record.line.rfind(Stamp(record.time, true) + " [Cradlebond]", 0), 0U);
    EXPECT_NE(Stamp(record.time, true), Stamp(record.time, false));
  }
}

}  // namespace
