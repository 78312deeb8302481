// Scripts run in the test's process against the fake plugin: outcomes, errors and what the
// commands hand to the host.
#include "sandbox/script/interpreter.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "case_names.hpp"
#include "fake_plugin_host.hpp"

namespace {

using nlohmann::ordered_json;
using sandbox::script::Interpreter;

// The tests below hand lists of script lines to the interpreter and judge it by its exit status,
// its error output, the events it leaves and the state of the sandbox's world. This class stands
// in for the script file or the prompt: it gives out the lines one by one, and a single flag picks
// which of the two it plays. The Scripts fixture joins it to a session and an interpreter, and the
// tests go through failed expects, script errors, prompt output, configuration files, chat text
// and the host clock.
class Lines final : public sandbox::prompt::LineSource {
 public:
  Lines(std::vector<std::string> lines, bool stops_at_error)
      : lines_(std::move(lines)), stops_at_error_(stops_at_error) {}
  std::optional<std::string> ReadLine() override {
    // The end is reported with nullopt, and again on each further call, since the position no
    // longer moves. An empty list ends at once.
    if (next_ == lines_.size()) {
      return std::nullopt;
    }
    return lines_[next_++];
  }
  // Errors begin with this name, as in "test.sbx:3: ".
  [[nodiscard]] std::string Name() const override { return "test.sbx"; }
  // Relative names in "config file" are resolved against this folder; the copy test puts its
  // source file there.
  [[nodiscard]] std::filesystem::path BaseDirectory() const override {
    return std::filesystem::path(FAKE_PLUGIN).parent_path();
  }
  [[nodiscard]] bool StopsAtError() const override { return stops_at_error_; }
  // A source that goes on after errors counts as one with a person at it, so the two answers are
  // always opposite here.
  [[nodiscard]] bool ForAPerson() const override { return !stops_at_error_; }

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  bool stops_at_error_;
};

// What one run gives back. The status is 0 when nothing failed, 1 after a failed expect and 2 when
// an error stopped the script.
struct Outcome {
  int status;
  std::string errors;
};

// One session and one interpreter per test. A test may call Run several times, and the world and
// files made by one run are there for the next.
class Scripts : public ::testing::Test {
 protected:
  // The error output is captured only while the lines run, and taken after the status is read. The
  // line source lives just as long as the call.
  Outcome Run(std::vector<std::string> lines, bool stops_at_error = true) {
    Lines source(std::move(lines), stops_at_error);
    ::testing::internal::CaptureStderr();
    interpreter.Run(source);
    return {interpreter.ExitStatus(), ::testing::internal::GetCapturedStderr()};
  }
  std::vector<ordered_json> Echoes() const {
    return session.Field(sandbox::EventKind::kEcho, "text");
  }

  // The session comes first because the interpreter is built on it; in the reverse order of
  // destruction the interpreter goes before the session.
  FakePluginHost session;
  Interpreter interpreter{*session, FakePluginPath()};
};

// Nothing is loaded and nobody has spoken, so no memory is held, no command is registered and no
// notification was sent.
TEST_F(Scripts, ExitStatusIsZeroWhenEveryExpectHolds) {
  const Outcome outcome = Run({"expect memory 0", "expect command none", "expect silent"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.errors, "");
  EXPECT_EQ(session.Field(sandbox::EventKind::kExpect, "ok"),
            (std::vector<ordered_json>{true, true, true}));
}

// A failed expect is recorded and the script goes on; an expect that holds afterwards does not
// bring the status back to 0.
TEST_F(Scripts, AFailedExpectMakesItOneAndTheScriptRunsOn) {
  const Outcome outcome = Run({"expect memory 5", "echo still running", "expect memory 0"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(Echoes(), std::vector<ordered_json>{"still running"});
  const sandbox::Event failed = session->Events().OfKind(sandbox::EventKind::kExpect).at(0);
  // Lines are counted from 1.
  EXPECT_EQ(failed["line"], 1);
  EXPECT_EQ(failed["ok"], false);
  EXPECT_NE(failed["message"].get<std::string>().find("expected 5"), std::string::npos);
}

// A faulty line and the beginning of the message it must give, without the "test.sbx:3: " in
// front.
struct ErrorCase {
  const char* line;
  const char* message;
};

// Lets GoogleTest print a failing case as its script line instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const ErrorCase& c) { return out << c.line; }

class ScriptErrors : public Scripts, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ScriptErrors, StopTheScriptWithTwoAndSayWhere) {
  const Outcome outcome = Run({"player alice", "expect memory 9", GetParam().line, "echo after"});
  EXPECT_EQ(outcome.status, 2);
  // One line, starting with where and what.
  const std::string start = std::string("test.sbx:3: ") + GetParam().message;
  EXPECT_EQ(outcome.errors.substr(0, start.size()), start);
  // The first newline is also the last character, which proves that the message is a single line.
  EXPECT_EQ(outcome.errors.find('\n'), outcome.errors.size() - 1);
  EXPECT_TRUE(Echoes().empty());
}

// Each line runs after "player alice", so alice exists and her name is taken. Messages are
// compared from their start only, which is why the one for the unreadable file can leave out the
// path. A misspelling near a known word must bring a suggestion.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        ErrorCase{"bogus", "unknown command \"bogus\""},
        ErrorCase{"\"say\" alice hi", "unknown command \"say\""},
        ErrorCase{"say bob hi", "no player is named bob"}, ErrorCase{"say alice", "missing text"},
        ErrorCase{"aim alice rex", "nothing is named rex"},
        ErrorCase{"player alice", "the name alice is taken"},
        ErrorCase{"dino nothing", "\"nothing\" is a keyword, not a name"},
        ErrorCase{"wait -1", "\"-1\" is not a non-negative number of seconds"},
        ErrorCase{"set alice team=x", "\"x\" is not a team"},
        ErrorCase{"set alice colour=red", "a player has no setting colour"},
        ErrorCase{"expect memory 1 2", "unexpected \"2\""},
        ErrorCase{"expect notify alice blue \"x\"", "a notification is green or red, not blue"},
        ErrorCase{"expect log loud \"x\"",
                  "\"loud\" is no log level (trace, debug, info, warning, error, "
                  "critical)"},
        ErrorCase{"expect quality alice 1", "alice is not a creature"},
        ErrorCase{"log loud \"x\"", "\"loud\" is no log level"},
        ErrorCase{"log info", "missing text"}, ErrorCase{"log info \"x\" y", "unexpected \"y\""},
        ErrorCase{"config file no-such.json", "cannot read "},
        ErrorCase{"game forget AActor.TargetingTeam", "game takes remove or restore, not forget"},
        ErrorCase{"game remove", "missing game member name"},
        ErrorCase{"game remove APrimalDinoCharacter.bIsBab",
                  "no game member is named APrimalDinoCharacter.bIsBab; did you mean "
                  "APrimalDinoCharacter.bIsBaby?"},
        ErrorCase{"game restore AActor.TargetingTeam x", "unexpected \"x\""},
        ErrorCase{"permissions maybe",
                  "permissions are present, absent, throwing, delay, loader or corrupt, not maybe"},
        ErrorCase{"permissions corrupt nul-data",
                  "permissions corrupt is off, null-data, count-over-capacity or negative-count, "
                  "not nul-data; did you mean null-data?"},
        ErrorCase{"permissions loader", "missing on or off"},
        ErrorCase{"permissions loader yes", "permissions loader is on or off, not yes"},
        ErrorCase{"host", "missing chat-limit"},
        ErrorCase{"host chat-speed on", "host takes chat-limit, not chat-speed"},
        ErrorCase{"host chat-limit", "missing on or off"},
        ErrorCase{"host chat-limit yes", "host chat-limit is on or off, not yes"},
        ErrorCase{"host chat-limit on now", "unexpected \"now\""},
        ErrorCase{"wait 1 later", "wait takes SECONDS [background], not later"},
        ErrorCase{"wait 1 background now", "unexpected \"now\""},
        ErrorCase{"settle now", "unexpected \"now\""},
        ErrorCase{"shutdown now", "unexpected \"now\""},
        ErrorCase{"permissions delay", "missing seconds"},
        ErrorCase{"permissions delay soon", "\"soon\" is not a non-negative number of seconds"},
        ErrorCase{"permissions delay 1 2", "unexpected \"2\""},
        ErrorCase{"echo \"open", "a quoted word has no closing quote"},
        // Argument errors say what was meant.
        ErrorCase{"set alice dead",
                  "\"dead\" is not KEY=VALUE; set takes KEY=VALUE: did you mean "
                  "dead=true?"},
        ErrorCase{"set alice adult",
                  "\"adult\" is not KEY=VALUE; set takes KEY=VALUE: did you "
                  "mean baby=false?"},
        ErrorCase{"set alice dead=yes", "\"yes\" is not true or false: dead=true or dead=false"},
        ErrorCase{"set alice tema=2",
                  "a player has no setting tema; set takes id=N, team=N, "
                  "dead=, state= and character= (true or false); did you mean "
                  "team?"},
        ErrorCase{"player bob dead=true",
                  "write dead without a value, as in player bob dead (set changes it later: set "
                  "bob dead=true)"},
        ErrorCase{"player bob daed",
                  "\"daed\" is not a word a player takes; a player takes "
                  "id=N, team=N, dead, no-state and no-character; did you mean "
                  "dead?"},
        ErrorCase{"player bob tema=2",
                  "a player has no setting tema; a player takes id=N, "
                  "team=N, dead, no-state and no-character; did you mean "
                  "team?"},
        ErrorCase{"dino rex babby",
                  "a creature is baby or adult, not babby; a creature takes "
                  "team=N and baby or adult; did you mean baby?"},
        ErrorCase{"dino rex baby=true", "write baby or adult without a value, as in dino rex baby"},
        ErrorCase{"expect qualty rex 1",
                  "unknown expect \"qualty\"; expect takes notify, silent, "
                  "quality, command, log, memory, allocations or reply; did you mean quality?"}),
    test_support::NumberedCaseName());

// The same unknown command that ends a script with 2 is only reported here: the next line runs and
// the status stays 0.
TEST_F(Scripts, AtAPromptErrorsAreReportedAndTheSessionGoesOn) {
  const Outcome outcome = Run({"bogus", "echo after"}, false);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.errors, "test.sbx:1: unknown command \"bogus\"\n");
  EXPECT_EQ(Echoes(), std::vector<ordered_json>{"after"});
}

TEST_F(Scripts, AtAPromptWorldCommandsSayWhatTheyMade) {
  // The lines leave some settings out on purpose, so the output also shows the defaults: the first
  // player's numbered id, team 1 for the creature and an imprinting quality of 0.
  const std::vector<std::string> lines = {"player alice team=2 dead no-character",
                                          "dino pup baby",
                                          "actor rock team=3",
                                          "aim alice pup",
                                          "aim alice rock",
                                          "aim alice nothing"};
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(Run(lines, false).status, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "player alice: id 76561190000000001, team 2, dead, no character, aiming at nothing\n"
            "creature pup: team 1, baby, imprinting quality 0\n"
            "alice aims at creature pup: team 1, baby, imprinting quality 0\n"
            "alice aims at actor rock: team 3, not a creature\n"
            "alice aims at nothing\n");
  // A script is quiet about them.
  ::testing::internal::CaptureStdout();
  // The same kinds of command from a source that stops at errors must print nothing.
  ASSERT_EQ(Run({"player bob", "dino rex", "aim bob rex"}).status, 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

TEST_F(Scripts, ConfigWritesRemovesAndCopiesTheFile) {
  const std::filesystem::path file = session.ServerDir() / "ArkApi/Plugins/Cradlebond/config.json";
  // Opens the file anew on each call, so it sees what the last run wrote, and reads in binary so
  // that no byte is changed on the way.
  const auto contents = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_EQ(Run({R"(config text "\xEF\xBB{\"a\": \"\u00e9\"}\n")"}).status, 0);
  EXPECT_EQ(contents(), "\xEF\xBB{\"a\": \"\xC3\xA9\"}\n");
  ASSERT_EQ(Run({"config none"}).status, 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // script copies it.
  std::ofstream(std::filesystem::path(FAKE_PLUGIN).parent_path() / "interpreter_test.json")
      << "/copied";
  // The copy has to come before the load, because the fake plugin reads its configuration while it
  // is being loaded and takes the first line as its command.
  ASSERT_EQ(Run({"config file interpreter_test.json", "load", "expect command \"/copied\""}).status,
            0);
}

// A script line that speaks for alice, paired with the text that must reach the plugin, in UTF-8.
struct SayCase {
  const char* line;
  const char* handed;  // what the command's callback received
};

std::ostream& operator<<(std::ostream& out, const SayCase& c) { return out << c.line; }

class SayText : public Scripts, public ::testing::WithParamInterface<SayCase> {};

// The configuration makes "/imprint" the plugin's command, and its answer repeats the message, so
// the notification shows exactly what was handed over.
TEST_P(SayText, HandsThePluginTheTextAsTheScriptMeantIt) {
  // The fake plugin answers with every message it receives.
  ASSERT_EQ(Run({"player alice", "config text \"/imprint\"", "load", GetParam().line}).status, 0);
  ASSERT_EQ(session->LastNotifications().size(), 1U);
  EXPECT_EQ(session->LastNotifications()[0].text, GetParam().handed);
}

// Unquoted text loses the comment and the blanks before it but keeps the double blank inside;
// quoted text keeps its outer blanks. Escapes are decoded: a surrogate pair becomes one character
// of four bytes, and a lone half becomes the replacement character. An empty text is still handed
// over.
INSTANTIATE_TEST_SUITE_P(
    Cases, SayText,
    ::testing::Values(SayCase{"say alice /imprint  now please  # comment", "/imprint  now please"},
                      SayCase{"say alice \"   /imprint   \"", "   /imprint   "},
                      SayCase{"command alice \"/imprint\\tnow\"", "/imprint\tnow"},
                      SayCase{"command alice \"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},
                      SayCase{"command alice \"\\ud800\"", "\xEF\xBF\xBD"},
                      SayCase{"command alice \"\"", ""}),
    test_support::NumberedCaseName());

// The failing expects mostly differ from a holding one in a single point, such as colour, text,
// letter case or level, so a comparison that skipped that point would show. The quality is kept as
// a float, yet 0.1 must match it, while 0.1000001 is several float steps away and must not.
// "silent" holds although an earlier message was answered, and "warn" is taken for "warning".
TEST_F(Scripts, ExpectsCompareWhatTheHostSaw) {
  const Outcome outcome = Run({
      "player alice",
      "dino rex baby",
      "load",
      "say alice /fake one",
      "expect notify alice green \"/fake one\"",  // holds
      "expect notify alice red \"/fake one\"",    // fails: colour
      "expect notify alice green \"/fake two\"",  // fails: text
      "say alice ordinary chat",
      "expect silent",  // holds
      "set rex quality=0.1",
      "expect quality rex 0.1",                  // holds
      "expect quality rex 0.1000001",            // fails
      "expect command \"/fake\"",                // holds
      "expect command \"/FAKE\"",                // fails
      "expect log info \"with command /fake\"",  // holds
      "expect log warning \"with command\"",     // fails: level
      "unload",
      "expect log warn \"unloading\"",  // holds
      "expect command none",            // holds
  });
  EXPECT_EQ(outcome.status, 1);
  // One entry for each of the twelve expects, in script order; a failure does not keep the later
  // ones from being judged.
  EXPECT_EQ(session.Field(sandbox::EventKind::kExpect, "ok"),
            (std::vector<ordered_json>{true, false, false, true, true, false, true, false, true,
                                       false, true, true}));
}

// Creates the objects with one set of values and then changes some with "set", so that both ways
// are checked. Settings that "set" does not mention, such as alice's missing character, must stay.
TEST_F(Scripts, WorldCommandsSetUpWhatTheGameReports) {
  ASSERT_EQ(Run({"player alice id=99 team=4 dead no-state no-character", "player bob",
                 "dino rex team=4 baby", "actor rock team=2", "aim alice rex",
                 "set rex baby=false team=5 quality=0.5", "set alice dead=false state=true",
                 "group Admins add 1 2 1", "group Admins remove 1", "aim bob nothing"})
                .status,
            0);
  const sandbox::Player& alice = session->PlayerNamed("alice");
  EXPECT_EQ(alice.id, 99U);
  EXPECT_EQ(alice.Team(), 4);
  EXPECT_FALSE(alice.dead);
  EXPECT_TRUE(alice.HasState());
  EXPECT_FALSE(alice.has_character);
  EXPECT_EQ(alice.aim, &session->CreatureNamed("rex"));
  // Default ids follow the order of the players: bob is the second, so his ends in 2 although
  // alice brought an id of her own.
  EXPECT_EQ(session->PlayerNamed("bob").id, 76561190000000002U);
  EXPECT_EQ(session->PlayerNamed("bob").aim, nullptr);
  const sandbox::Creature& rex = session->CreatureNamed("rex");
  EXPECT_FALSE(rex.IsBaby());
  EXPECT_EQ(rex.targeting_team, 5);
  EXPECT_EQ(rex.imprinting_quality, 0.5F);
  // The member 1 is added twice and removed once, and must be gone: a group holds each id a single
  // time.
  EXPECT_EQ(session->Groups().Members("Admins"), std::vector<std::uint64_t>{2});
}

// The waits add up to 1.5 + 28.5 + 30 = 60 seconds, so a background wait moves the clock like an
// ordinary one.
TEST_F(Scripts, WaitAdvancesTheHostClock) {
  ASSERT_EQ(Run({"wait 1.5", "wait 28.5", "wait 30 background", "echo at sixty"}).status, 0);
  EXPECT_EQ(session->Events().OfKind(sandbox::EventKind::kEcho).at(0)["t"], 60.0);
}

// The clock counts microseconds in 64 bits; a wait that would pass its end is refused rather
// than wrapped round to a time before the start.
TEST_F(Scripts, AWaitPastTheEndOfTheClockIsAScriptError) {
  // Nine of these waits come to about 9.0e18 microseconds, just under the signed 64-bit limit of
  // about 9.22e18. The tenth, added below, would make it about 1.0e19.
  const std::vector<std::string> waits(9, "wait 999999999999");
  std::vector<std::string> lines = waits;
  lines.push_back("wait 999999999999");
  lines.push_back("echo after");
  const Outcome outcome = Run(lines);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.errors.rfind("test.sbx:10: waiting 999999999999 s would take the host clock "
                                 "past its end",
                                 0),
            0U)
      << outcome.errors;
  EXPECT_TRUE(Echoes().empty());
  // The refused wait must leave the clock where the nine accepted ones put it, not at its end or
  // part of the way there.
  EXPECT_EQ(session->Now(), 9 * 999999999999.0);
}

}  // namespace
