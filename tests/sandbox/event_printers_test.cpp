// The readable transcript and the JSON lines.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

#include "case_names.hpp"
#include "sandbox/program/json_lines.hpp"
#include "sandbox/program/transcript.hpp"

namespace {

using nlohmann::ordered_json;

// Builds the event by way of a real EventLog, so it has the name and clock that the log adds to
// the given fields. The log lives only for this call, and its single event is returned by value.
sandbox::Event Make(sandbox::EventKind kind, double t, ordered_json fields) {
  sandbox::EventLog log;
  log.Emit(kind, t, std::move(fields));
  return log.All().at(0);
}

using sandbox::program::Colours;

// An event and the exact line it must give. The colours come last and default to none, so the
// plain rows can leave them out.
struct TranscriptCase {
  sandbox::Event event;
  const char* line;
  Colours colours = Colours::kNone;
};

// Names a failing row by its event's kind, which it reads from the "event" entry, and marks the
// coloured ones, as the same kind occurs in both tables.
std::ostream& operator<<(std::ostream& out, const TranscriptCase& c) {
  return out << c.event["event"].get<std::string>()
             << (c.colours == Colours::kAnsi ? " in colour" : "");
}

class Transcript : public ::testing::TestWithParam<TranscriptCase> {};

// The lines are compared as a whole, so padding, the double spaces between parts and each escape
// code count as much as the words.
TEST_P(Transcript, GivesEachEventOneReadableLine) {
  EXPECT_EQ(sandbox::program::TranscriptLine(GetParam().event, GetParam().colours),
            GetParam().line);
}

// The transcript calls these two by name, "red" and "green"; the other colours in the tables are
// expected as their four numbers, such as (0.5, 0, 0, 1).
const ordered_json kRed = {1.0, 0.0, 0.0, 0.0};
const ordered_json kGreen = {0.0, 1.0, 0.0, 0.0};

// The default scale of 1.4 with a time of 10 is expected to go unmentioned. The row that passes
// 2.0 must end in "scale 2.0 time 10.0", so changing either default here changes the expected
// lines. The fixed clock of 30 gives "[  30.0s]".
sandbox::Event Notice(const char* player, const char* text, ordered_json colour,
                      double scale = 1.4) {
  return Make(sandbox::EventKind::kNotification, 30,
              {{"player", player},
               {"text", text},
               {"color", std::move(colour)},
               {"scale", scale},
               {"time", 10.0}});
}

// The text and the line differ on purpose: the rows expect the finished line in the transcript,
// and a printer that took the text would show "t".
sandbox::Event Log(const char* level, const char* line) {
  return Make(sandbox::EventKind::kLog, 0,
              {{"logger", "Cradlebond"}, {"level", level}, {"text", "t"}, {"line", line}});
}

// The fixed file and line are what the rows expect as "a.sbx:7", whether the expectation held or
// not.
sandbox::Event Expectation(bool ok, const char* message) {
  return Make(sandbox::EventKind::kExpect, 0,
              {{"line", 7}, {"ok", ok}, {"message", message}, {"file", "a.sbx"}});
}

// Who acts is padded to 12 columns and a space, so "alice" is followed by eight spaces and
// "permissions" by two. Related rows differ in one or two fields to pin the wording: 0 blocks but
// 1 block, a command that is null or still registered at the unload, and a refused start with the
// plugin loaded or not. The callback error is shown by its kind's name and its field, "error
// boom". An echo gives its bare text, with no clock and no one named.
INSTANTIATE_TEST_SUITE_P(
    Plain, Transcript,
    ::testing::Values(
        TranscriptCase{Notice("alice", "Invalid target!", kRed),
                       "[  30.0s] alice        sees red \"Invalid target!\""},
        TranscriptCase{Notice("bob", "x", {0.5, 0.0, 0.0, 1.0}, 2.0),
                       "[  30.0s] bob          sees (0.5, 0, 0, 1) \"x\"  scale 2.0 time 10.0"},
        TranscriptCase{
            Make(sandbox::EventKind::kLoad, 0, {{"loaded", true}, {"command", "/imprint"}}),
            "[   0.0s] host         loaded the plugin; chat command \"/imprint\""},
        TranscriptCase{Make(sandbox::EventKind::kLoad, 0, {{"loaded", true}, {"command", nullptr}}),
                       "[   0.0s] host         loaded the plugin; no chat command registered"},
        TranscriptCase{Make(sandbox::EventKind::kLoad, 0,
                            {{"loaded", false}, {"command", nullptr}, {"error", "no such file"}}),
                       "[   0.0s] host         could not load the plugin: no such file"},
        TranscriptCase{Make(sandbox::EventKind::kLoad, 0,
                            {{"loaded", false},
                             {"command", nullptr},
                             {"plugin", "Cradlebond"},
                             {"refused", true},
                             {"error", "LoadLibrary failed with error 1114"}}),
                       "[   0.0s] host         Failed to load plugin - Cradlebond (LoadLibrary "
                       "failed with error 1114): the plugin refused to start, and its record "
                       "above says why"},
        TranscriptCase{Make(sandbox::EventKind::kLoad, 0,
                            {{"loaded", true}, {"command", nullptr}, {"refused", true}}),
                       "[   0.0s] host         loaded the plugin, but the plugin refused to start, "
                       "and its record above says why; no chat command registered"},
        TranscriptCase{
            Make(sandbox::EventKind::kUnload, 1234.5, {{"command", nullptr}, {"memory", 0}}),
            "[1234.5s] host         unloaded the plugin; 0 game-memory blocks "
            "outstanding"},
        TranscriptCase{
            Make(sandbox::EventKind::kUnload, 1, {{"command", "/imprint"}, {"memory", 1}}),
            "[   1.0s] host         unloaded the plugin; 1 game-memory block "
            "outstanding; chat command \"/imprint\" still registered"},
        TranscriptCase{
            Make(sandbox::EventKind::kChat, 2, {{"player", "carol"}, {"text", "hi all"}}),
            "[   2.0s] carol        says \"hi all\" (ordinary chat)"},
        TranscriptCase{Make(sandbox::EventKind::kCommand, 2,
                            {{"player", "carol"}, {"text", "/imprint"}, {"word", "/imprint"}}),
                       "[   2.0s] carol        says \"/imprint\" (handed to the plugin)"},
        TranscriptCase{Make(sandbox::EventKind::kCommand, 2,
                            {{"player", "bob"},
                             {"text", "/imprint"},
                             {"word", "/imprint"},
                             {"no_answer", "dead"}}),
                       "[   2.0s] bob          says \"/imprint\" (handed to the plugin, which "
                       "answers a dead player nothing)"},
        TranscriptCase{Make(sandbox::EventKind::kCommand, 2,
                            {{"player", "dan"},
                             {"text", "/imprint"},
                             {"word", "/imprint"},
                             {"no_answer", "no-state"}}),
                       "[   2.0s] dan          says \"/imprint\" (handed to the plugin, which "
                       "answers a player without a player state nothing)"},
        TranscriptCase{Make(sandbox::EventKind::kChatDropped, 2.5,
                            {{"player", "carol"}, {"text", "/imprint"}}),
                       "[   2.5s] carol        says \"/imprint\" (dropped by the chat limit)"},
        TranscriptCase{Make(sandbox::EventKind::kImprint, 2, {{"dino", "pup"}, {"quality", 1.0}}),
                       "[   2.0s] pup          imprinting quality set to 1.0"},
        TranscriptCase{
            Make(sandbox::EventKind::kPermissions, 60, {{"group", "Admins"}, {"members", 1}}),
            "[  60.0s] permissions  \"Admins\": 1 member"},
        TranscriptCase{
            Make(sandbox::EventKind::kPermissions, 60, {{"group", "Admins"}, {"error", "absent"}}),
            "[  60.0s] permissions  \"Admins\": no members returned: absent"},
        TranscriptCase{Log("error", "[Cradlebond][error] did not start"),
                       "[   0.0s] log          [Cradlebond][error] did not start"},
        TranscriptCase{Expectation(true, "pup has quality 1"),
                       "[   0.0s] expect       ok  a.sbx:7  pup has quality 1"},
        TranscriptCase{Expectation(false, "expected 2 blocks outstanding; 3 are"),
                       "[   0.0s] expect       FAILED  a.sbx:7  >>> expected 2 blocks "
                       "outstanding; 3 are"},
        TranscriptCase{
            Make(sandbox::EventKind::kCallbackError, 5, {{"player", "alice"}, {"error", "boom"}}),
            "[   5.0s] alice        callback-error  error boom"},
        TranscriptCase{
            Make(sandbox::EventKind::kConsole, 4,
                 {{"text", "cradlebond.status"}, {"handled", true}, {"reply", "Cradlebond 1"}}),
            "[   4.0s] console      runs \"cradlebond.status\" (handed to the plugin) -> "
            "\"Cradlebond 1\""},
        TranscriptCase{Make(sandbox::EventKind::kRcon, 4,
                            {{"text", "listplayers"}, {"handled", false}, {"reply", nullptr}}),
                       "[   4.0s] rcon         runs \"listplayers\" (no command of the plugin's)"},
        TranscriptCase{Make(sandbox::EventKind::kEcho, 3, {{"text", "plain words"}}),
                       "plain words"}),
    test_support::NumberedCaseName());

// The clock and the name stay outside the escape codes, and each code is closed by a reset. Red
// and green use the terminal's own colours, 31 and 32, while another colour is written as 24-bit
// values: 0.5 times 255 is 127.5, which becomes 128, hence 255;128;0. An info record has no codes
// at all, and an empty echo gives an empty line, not a bold code and a reset around nothing.
INSTANTIATE_TEST_SUITE_P(
    InColour, Transcript,
    ::testing::Values(
        TranscriptCase{Notice("alice", "Dino Max Imprinted!", kGreen),
                       "[  30.0s] alice        sees \x1b[32mgreen \"Dino Max Imprinted!\"\x1b[0m",
                       Colours::kAnsi},
        TranscriptCase{Notice("alice", "Invalid target!", kRed),
                       "[  30.0s] alice        sees \x1b[31mred \"Invalid target!\"\x1b[0m",
                       Colours::kAnsi},
        TranscriptCase{Notice("bob", "x", {1.0, 0.5, 0.0, 1.0}),
                       "[  30.0s] bob          sees \x1b[38;2;255;128;0m(1, 0.5, 0, 1) "
                       "\"x\"\x1b[0m",
                       Colours::kAnsi},
        TranscriptCase{Log("warning", "w"), "[   0.0s] log          \x1b[33mw\x1b[0m",
                       Colours::kAnsi},
        TranscriptCase{Log("info", "i"), "[   0.0s] log          i", Colours::kAnsi},
        TranscriptCase{Expectation(false, "expected x; got y"),
                       "[   0.0s] expect       \x1b[1;31mFAILED  a.sbx:7  >>> expected x; got "
                       "y\x1b[0m",
                       Colours::kAnsi},
        TranscriptCase{Expectation(true, "fine"),
                       "[   0.0s] expect       \x1b[32mok\x1b[0m  \x1b[2ma.sbx:7  fine\x1b[0m",
                       Colours::kAnsi},
        TranscriptCase{Make(sandbox::EventKind::kEcho, 3, {{"text", "words"}}),
                       "\x1b[1mwords\x1b[0m", Colours::kAnsi},
        TranscriptCase{Make(sandbox::EventKind::kEcho, 3, {{"text", ""}}), "", Colours::kAnsi}),
    test_support::NumberedCaseName());

// However late the clock, it takes the same columns, so that who and what stay lined up.
TEST(TranscriptClock, FitsItsColumnAtAnyTime) {
  // Each start but the last is ten characters with its space. One decimal would turn 9999.97 into
  // 10000.0, too wide by one, so whole seconds follow, cut and not rounded. From a million seconds
  // the clock counts minutes, 1000000 / 60 = 16666, and from 60 million hours, 60000000 / 3600 =
  // 16666. At 3.6e9 seconds the hours reach seven digits, and the clock grows by a column.
  const std::vector<std::pair<double, std::string>> clocks = {
      {0, "[   0.0s] "},          {9'999.9, "[9999.9s] "},    {9'999.97, "[  9999s] "},
      {86'430, "[ 86430s] "},     {999'999.9, "[999999s] "},  {1'000'000, "[ 16666m] "},
      {59'999'999, "[999999m] "}, {60'000'000, "[ 16666h] "}, {3.6e9, "[1000000h] "}};
  for (const auto& [t, start] : clocks) {
    const std::string line = sandbox::program::TranscriptLine(
        Make(sandbox::EventKind::kChat, t, {{"player", "carol"}, {"text", "hi"}}));
    EXPECT_EQ(line.substr(0, start.size()), start) << t;
    // The last clock is the one that no longer fits its column, so for it only the start of the
    // line is checked.
    if (t < 3.6e9) {
      EXPECT_EQ(line.substr(start.size()), "carol        says \"hi\" (ordinary chat)") << t;
    }
  }
}

TEST(JsonLines, PrintEventAndClockFirstAndReplaceBadBytes) {
  // The byte FF can't occur in UTF-8, and the JSON library's dump() throws on it by default; here
  // U+FFFD, the bytes EF BF BD, must take its place. The float 1.4F widened to a double would
  // print as 1.399999976158142, so FloatJson has to give the short 1.4. The fields keep the order
  // given here because the event is an ordered_json; a plain json would sort them by key.
  const sandbox::Event event =
      Make(sandbox::EventKind::kLog, 60,
           {{"level", "error"}, {"text", "bad \xFF byte"}, {"q", sandbox::FloatJson(1.4F)}});
  EXPECT_EQ(sandbox::program::JsonLine(event),
            "{\"event\":\"log\",\"t\":60.0,\"level\":\"error\",\"text\":\"bad \xEF\xBF\xBD byte\","
            "\"q\":1.4}");
}

}  // namespace

// A text of megabytes (a group name, a message) is cut as check-config cuts what it shows, with
// the count of what was left out; a shorter one is shown whole.
TEST(TranscriptCut, ALongTextIsCutWithTheCountOfWhatIsLeftOut) {
  // Far over the limit of 8 * 1024 = 8192 bytes, so a line that held the whole name would be
  // unmistakable in the size check.
  const std::string name(20'000'000, 'g');
  const std::string line = sandbox::program::TranscriptLine(
      Make(sandbox::EventKind::kPermissions, 30, {{"group", name}, {"members", 1}}),
      Colours::kNone);
  // 8192 bytes of the name leave about 800 for the clock, the wording and the count.
  EXPECT_LT(line.size(), 9'000U);
  // The count is of the bytes dropped, not of the full length: 20000000 - 8192 = 19991808.
  EXPECT_NE(line.find("... (" + std::to_string(20'000'000 - 8 * 1024) + " more bytes)"),
            std::string::npos);
  // Chat takes another path to its wording than a group's name does, so the cut is checked for a
  // player's text too.
  const std::string said = sandbox::program::TranscriptLine(
      Make(sandbox::EventKind::kChat, 1, {{"player", "alice"}, {"text", std::string(30'000, 'x')}}),
      Colours::kNone);
  EXPECT_LT(said.size(), 9'000U);
  // Exactly at the limit, where nothing may be cut yet. The search includes both quotes, so a name
  // that lost its last byte or gained a count before the closing quote would not be found.
  const std::string short_name(8 * 1024, 'g');
  EXPECT_NE(sandbox::program::TranscriptLine(
                Make(sandbox::EventKind::kPermissions, 30, {{"group", short_name}, {"members", 1}}),
                Colours::kNone)
                .find("\"" + short_name + "\""),
            std::string::npos);
}
