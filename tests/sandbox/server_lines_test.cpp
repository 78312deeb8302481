// How the host hands console and RCON lines to registered commands, and what answers them.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "case_names.hpp"
#include "fake_plugin_host.hpp"
#include "host/game_functions.hpp"
#include "host/host_api.hpp"
#include "sandbox/host/fstring_text.hpp"
#include "sandbox/host/host_logger.hpp"
#include "sandbox/host/text.hpp"

namespace {

using sandbox::ServerLine;

FString Text(const std::string& utf8) { return FString::FromUnits(sandbox::FromUtf8(utf8)); }

// Registers a command of the line's kind that remembers the line and answers `answer`: an RCON
// reply, or a console command's record.
void RegisterAnswering(ServerLine kind, const std::string& word, std::optional<std::string>& got,
                       const std::string& answer) {
  // The callbacks hold `got` by reference, so the caller's variable must still exist whenever a
  // matching line runs. The answer is copied, since callers pass temporaries.
  ArkApi::ICommands& commands = ArkApi::GetCommands();
  if (kind == ServerLine::kConsole) {
    commands.AddConsoleCommand(Text(word), [&got, answer](APlayerController*, FString* line, bool) {
      got = sandbox::FStringToUtf8(*line);
      // A console command has no connection to reply on. What it logs while its line runs becomes
      // the answer.
      sandbox::WriteHostRecord(spdlog::level::info, answer);
    });
    return;
  }
  commands.AddRconCommand(Text(word), [&got, answer](RCONClientConnection* connection,
                                                     RCONPacket* packet, UWorld*) {
    got = sandbox::FStringToUtf8(packet->Body);
    FString reply = Text(answer);
    // The reply goes out through the game's send function, with the request's own id, as a real
    // plugin would send it.
    cradlebond::game::Call<cradlebond::game::kRconSendMessage>(connection, packet->Id, 0, &reply);
  });
}

// The word is what gets registered and the line is what gets run; handled says whether the two
// should match.
struct LineCase {
  ServerLine kind;
  const char* word;
  const char* line;
  bool handled;
};

// GoogleTest prints parameters through this operator, so a failing case shows its kind, word and
// line instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const LineCase& c) {
  return out << (c.kind == ServerLine::kConsole ? "console" : "rcon") << " word \"" << c.word
             << "\", line \"" << c.line << "\"";
}

class LineMatching : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineMatching, HandsOverExactlyTheLinesWhoseFirstWordIsTheWord) {
  const LineCase& c = GetParam();
  FakePluginHost session;
  std::optional<std::string> got;
  RegisterAnswering(c.kind, c.word, got, "answered");

  const sandbox::LineAnswer answer = session->RunLine(c.kind, c.line);

  EXPECT_EQ(answer.handled, c.handled);
  // Set only by the callback itself, so this proves that the command really ran, or really didn't,
  // independently of what the host claims in its answer.
  EXPECT_EQ(got.has_value(), c.handled);
  EXPECT_EQ(answer.reply, c.handled ? std::optional<std::string>("answered") : std::nullopt);
  if (c.handled) {
    EXPECT_EQ(*got, c.line);  // the whole line, as typed
  }
  const sandbox::EventKind event =
      c.kind == ServerLine::kConsole ? sandbox::EventKind::kConsole : sandbox::EventKind::kRcon;
  // Lines that no command took are recorded too, with their text unchanged.
  EXPECT_EQ(session.Field(event, "handled"), std::vector<nlohmann::ordered_json>{c.handled});
  EXPECT_EQ(session.Field(event, "text"), std::vector<nlohmann::ordered_json>{c.line});
}

// Letter case is ignored and further words may follow, but the first word must match in full:
// neither "reloads" for "reload" nor "stat" for "status" counts. Spaces before a console line are
// skipped, while a tab before an RCON line keeps it from matching. An empty line has no word to
// match.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineMatching,
    ::testing::Values(
        LineCase{ServerLine::kConsole, "cradlebond.reload", "cradlebond.reload", true},
        LineCase{ServerLine::kConsole, "cradlebond.reload", "  CradleBond.RELOAD x", true},
        LineCase{ServerLine::kConsole, "cradlebond.reload", "cradlebond.reloads", false},
        LineCase{ServerLine::kConsole, "cradlebond.reload", "plugins.load x", false},
        LineCase{ServerLine::kConsole, "cradlebond.reload", "", false},
        LineCase{ServerLine::kRcon, "cradlebond.status", "cradlebond.status", true},
        LineCase{ServerLine::kRcon, "cradlebond.status", "CRADLEBOND.STATUS now", true},
        LineCase{ServerLine::kRcon, "cradlebond.status", "cradlebond.stat", false},
        LineCase{ServerLine::kRcon, "cradlebond.status", "\tcradlebond.status", false}),
    test_support::NumberedCaseName());

// Outside tools run lines before any plugin registered anything; each kind matches only its own
// list, the chat command's included.
TEST(ServerLines, ALineMatchesOnlyCommandsOfItsOwnKind) {
  FakePluginHost session;
  EXPECT_FALSE(session->RunLine(ServerLine::kConsole, "cradlebond.status").handled);
  EXPECT_FALSE(session->RunLine(ServerLine::kRcon, "cradlebond.status").handled);

  std::optional<std::string> console;
  RegisterAnswering(ServerLine::kConsole, "only.console", console, "from the console");
  // The empty callback is enough, because no line in this test may reach the command.
  ArkApi::GetCommands().AddChatCommand(Text("only.chat"), {});
  EXPECT_FALSE(session->RunLine(ServerLine::kRcon, "only.console").handled);
  EXPECT_FALSE(session->RunLine(ServerLine::kConsole, "only.chat").handled);
  EXPECT_FALSE(console.has_value());
  // Two RCON lines were run, one before and one after the registrations. Neither was taken, so
  // each leaves a null reply.
  EXPECT_EQ(session.Field(sandbox::EventKind::kRcon, "reply"),
            (std::vector<nlohmann::ordered_json>{nullptr, nullptr}));
  // Succeeds only if the command was still registered, which shows that the console line above
  // missed it because of its kind and not because it was absent.
  EXPECT_TRUE(ArkApi::GetCommands().RemoveChatCommand(Text("only.chat")));
}

// The console's answer is what its command writes to the log on the line's own thread, record
// by record; another thread's record at the same time is not part of it.
TEST(ServerLines, AConsoleAnswerIsTheRecordsItsCommandWrote) {
  FakePluginHost session;
  ArkApi::GetCommands().AddConsoleCommand(
      Text("talk"), [](APlayerController* controller, FString*, bool) {
        // A line typed at the console comes from no player, so the command gets a null controller.
        EXPECT_EQ(controller, nullptr);
        sandbox::WriteHostRecord(spdlog::level::info, "first");
        // Joining at once puts this record firmly between the other two in time. Its absence from
        // the answer can then only come from the thread that wrote it.
        std::thread([] { sandbox::WriteHostRecord(spdlog::level::info, "elsewhere"); }).join();
        sandbox::WriteHostRecord(spdlog::level::warn, "second");
      });
  ArkApi::GetCommands().AddConsoleCommand(Text("quiet"), [](APlayerController*, FString*, bool) {});

  EXPECT_EQ(session->RunLine(ServerLine::kConsole, "talk").reply, "first\nsecond");
  const sandbox::LineAnswer quiet = session->RunLine(ServerLine::kConsole, "quiet");
  EXPECT_TRUE(quiet.handled);
  // A command that logs nothing has still handled its line, and its reply is absent rather than an
  // empty string.
  EXPECT_FALSE(quiet.reply.has_value());
  // Collecting ends with the line: a later record on the same thread must not be added to the
  // answer already given.
  sandbox::WriteHostRecord(spdlog::level::info, "after the line");
  EXPECT_FALSE(session->LastLineAnswer()->reply.has_value());
}

// An RCON answer carries the request's id and type 0 over the connection the request came on;
// several answers to one request are one reply, line by line.
TEST(ServerLines, AnRconRequestCarriesItsLineAndCollectsItsAnswers) {
  FakePluginHost session;
  ArkApi::GetCommands().AddRconCommand(
      Text("twice"), [](RCONClientConnection* connection, RCONPacket* packet, UWorld* world) {
        EXPECT_NE(world, nullptr);
        EXPECT_EQ(sandbox::FStringToUtf8(packet->Body), "twice over");
        EXPECT_EQ(packet->Length, packet->Body.Count() + 10);
        FString one = Text("one");
        // The braces must arrive as typed, so the reply can't be used as a format string on its
        // way. The two bytes C3 BC check that a non-ASCII letter survives the trip to UTF-16 and
        // back.
        FString two = Text("zwei \xC3\xBC {}");
        cradlebond::game::Call<cradlebond::game::kRconSendMessage>(connection, packet->Id, 0, &one);
        cradlebond::game::Call<cradlebond::game::kRconSendMessage>(connection, packet->Id, 0, &two);
      });
  // Taken after the command is registered, so its own storage is in the baseline. The request's
  // body and both replies must be given back by the time the line has run.
  const std::size_t blocks_before = session->OutstandingBlocks();

  EXPECT_EQ(session->RunLine(ServerLine::kRcon, "twice over").reply, "one\nzwei \xC3\xBC {}");
  EXPECT_EQ(session->OutstandingBlocks(), blocks_before);
  EXPECT_EQ(session.Field(sandbox::EventKind::kRcon, "reply"),
            std::vector<nlohmann::ordered_json>{"one\nzwei \xC3\xBC {}"});
}

}  // namespace
