// Events: their shape, their order across threads, and how floats print.
#include "sandbox/host/event_log.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <thread>

#include "case_names.hpp"

namespace {

// Checks the event log by what it hands back. One table feeds floats to FloatJson and compares the
// dumped text; the other tests emit into a fresh EventLog, then read it through All, OfKind, Size
// and KindOf. The last emits from two threads and compares what a listener heard with the record.
struct FloatCase {
  float value;
  const char* printed;
};

std::ostream& operator<<(std::ostream& out, const FloatCase& c) { return out << c.printed; }

class FloatPrinting : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatPrinting, IsTheShortestDecimalThatReadsBackAsTheSameFloat) {
  EXPECT_EQ(sandbox::FloatJson(GetParam().value).dump(), GetParam().printed);
}

// 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 before
// FloatJson sees it. JSON has no NaN or infinity, so both print as null.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatPrinting,
    ::testing::Values(FloatCase{1.4F, "1.4"}, FloatCase{0.1F, "0.1"}, FloatCase{1.0F, "1.0"},
                      FloatCase{10.0F, "10.0"}, FloatCase{-0.75F, "-0.75"},
                      FloatCase{16777217.0F, "16777216.0"}, FloatCase{1e-45F, "1e-45"},
                      FloatCase{3.4028235e38F, "3.4028235e+38"},
                      FloatCase{std::numeric_limits<float>::quiet_NaN(), "null"},
                      FloatCase{std::numeric_limits<float>::infinity(), "null"}),
    test_support::NumberedCaseName());

TEST(EventLog, EventAndClockComeFirst) {
  sandbox::EventLog log;
  log.Emit(sandbox::EventKind::kChat, 2.5, {{"player", "alice"}, {"text", "hi"}});
  EXPECT_EQ(log.All().at(0).dump(), R"({"event":"chat","t":2.5,"player":"alice","text":"hi"})");
}

// Scripts and the JSON lines read a kind by its name, so no two kinds may share one.
TEST(EventLog, EachKindIsReadBackFromItsName) {
  // The loop takes the kinds as consecutive from 0 and ending at kCallbackError; a kind added
  // after that one would go untested.
  for (int i = 0; i <= static_cast<int>(sandbox::EventKind::kCallbackError); ++i) {
    const auto kind = static_cast<sandbox::EventKind>(i);
    sandbox::EventLog log;
    log.Emit(kind, 0, nlohmann::ordered_json::object());
    EXPECT_EQ(sandbox::KindOf(log.All().at(0)), kind) << sandbox::EventKindName(kind);
  }
  EXPECT_EQ(sandbox::EventKindNamed("tick"), std::nullopt);
}

TEST(EventLog, ListenersSeeTheRecordsOrderFromEveryThread) {
  sandbox::EventLog log;
  std::vector<sandbox::Event> heard;
  // The vector has no lock of its own, so this relies on the log calling its listener for one
  // event at a time.
  log.Listen([&](const sandbox::Event& event) { heard.push_back(event); });
  const auto emit_many = [&](sandbox::EventKind kind) {
    for (int i = 0; i < 500; ++i) {
      log.Emit(kind, 0, {{"i", i}});
    }
  };
  std::thread other(emit_many, sandbox::EventKind::kLog);
  emit_many(sandbox::EventKind::kChat);
  other.join();
  EXPECT_EQ(heard, log.All());
  EXPECT_EQ(log.OfKind(sandbox::EventKind::kLog).size(), 500U);
  EXPECT_EQ(log.Size(), 1000U);
}

}  // namespace
