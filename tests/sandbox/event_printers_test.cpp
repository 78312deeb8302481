// The readable transcript and the JSON lines.
#include "sandbox/cli/event_printers.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using nlohmann::ordered_json;

sandbox::Event Make(const std::string& kind, double t, ordered_json fields) {
  sandbox::EventLog log;
  log.Emit(kind, t, std::move(fields));
  return log.All().at(0);
}

struct TranscriptCase {
  sandbox::Event event;
  const char* line;
};

std::ostream& operator<<(std::ostream& out, const TranscriptCase& c) {
  return out << c.event["event"].get<std::string>();
}

class Transcript : public ::testing::TestWithParam<TranscriptCase> {};

TEST_P(Transcript, GivesEachEventOneReadableLine) {
  EXPECT_EQ(sandbox::cli::TranscriptLine(GetParam().event), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Transcript,
    ::testing::Values(
        TranscriptCase{Make("notification", 30,
                            {{"player", "alice"},
                             {"text", "Invalid target!"},
                             {"color", {1.0, 0.0, 0.0, 0.0}},
                             {"scale", 1.4},
                             {"time", 10.0}}),
                       "[  30.0s] notification  alice  red  \"Invalid target!\""},
        TranscriptCase{
            Make("notification", 0.25,
                 {{"player", "bob"},
                  {"text", "x"},
                  {"color", {0.5, 0.0, 0.0, 1.0}},
                  {"scale", 2.0},
                  {"time", 10.0}}),
            "[   0.2s] notification  bob  [0.5,0.0,0.0,1.0]  \"x\"  scale 2.0 time 10.0"},
        TranscriptCase{Make("load", 0, {{"loaded", true}, {"command", "/imprint"}}),
                       "[   0.0s] load          loaded  command \"/imprint\""},
        TranscriptCase{Make("unload", 1234.5, {{"command", nullptr}, {"memory", 0}}),
                       "[1234.5s] unload        command none  memory 0"},
        TranscriptCase{Make("expect", 0,
                            {{"line", 7},
                             {"ok", false},
                             {"message", "expected 2 blocks outstanding; 3 are"},
                             {"file", "a.sbx"}}),
                       "[   0.0s] expect        FAILED  a.sbx:7  >>> expected 2 blocks "
                       "outstanding; 3 are"},
        TranscriptCase{Make("echo", 3, {{"text", "plain words"}}), "plain words"}));

TEST(JsonLines, PrintEventAndClockFirstAndReplaceBadBytes) {
  const sandbox::Event event = Make(
      "log", 60, {{"level", "error"}, {"text", "bad \xFF byte"}, {"q", sandbox::FloatJson(1.4F)}});
  EXPECT_EQ(sandbox::cli::JsonLine(event),
            "{\"event\":\"log\",\"t\":60.0,\"level\":\"error\",\"text\":\"bad \xEF\xBF\xBD byte\","
            "\"q\":1.4}");
}

}  // namespace
