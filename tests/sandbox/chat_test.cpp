// How the host hands chat to registered commands.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "case_names.hpp"
#include "fake_plugin_host.hpp"
#include "host/game_functions.hpp"
#include "host/host_api.hpp"
#include "sandbox/host/allocator.hpp"
#include "sandbox/host/command_registry.hpp"
#include "sandbox/host/fstring_text.hpp"
#include "sandbox/host/text.hpp"
#include "tribe_world.hpp"

namespace {

using namespace std::string_view_literals;

// What a recording callback saw. The optional tells a command that was not called (no value) from
// one called with empty text (a value of ""), which the cases with an empty message depend on.
struct Received {
  std::optional<std::string> message;
  AShooterPlayerController* controller = nullptr;
  bool storage_is_a_game_block = false;
};

// Goes through UTF-8 decoding, so the two bytes \xC3\xA4 in a test's word become one letter, ä,
// and not two characters.
FString Text(const std::string& utf8) { return FString::FromUnits(sandbox::FromUtf8(utf8)); }

// The callback keeps a reference to `received`, so that object must outlive every message or
// command sent while the word is registered.
void RegisterRecording(const std::string& word, Received& received) {
  ArkApi::GetCommands().AddChatCommand(
      Text(word),
      [&received](AShooterPlayerController* controller, FString* message, EChatSendMode::Type) {
        // Copied to a string of its own during the call, because the host gives the message's
        // storage back once the command has been handled.
        received.message = sandbox::FStringToUtf8(*message);
        received.controller = controller;
        // Asked here, while the block is still in use: after the call the allocator no longer
        // counts it, and the same question would prove nothing.
        received.storage_is_a_game_block =
            sandbox::GameAllocator::Instance().BlockId(message->GetData()).has_value();
      });
}

// The message is a view and not a C string because some cases hold a NUL in the middle, and what
// follows it must reach the host too.
struct MatchCase {
  const char* word;
  std::string_view message;
  bool handed;
};

// Lets a failing case print its parameters. A NUL byte is written as the two characters \0, so
// "/imp" NUL "rint" reads as /imp\0rint.
std::ostream& operator<<(std::ostream& out, const MatchCase& c) {
  out << "word \"" << c.word << "\", message \"";
  for (const char byte : c.message) {
    out << (byte == '\0' ? std::string_view("\\0") : std::string_view(&byte, 1));
  }
  return out << "\"";
}

class HostMatching : public ::testing::TestWithParam<MatchCase> {};

TEST_P(HostMatching, HandsOverExactlyTheMessagesWhoseFirstWordIsTheWord) {
  const MatchCase& c = GetParam();
  FakePluginHost session;
  session->GetWorld().AddPlayer("alice", {});
  Received received;
  RegisterRecording(c.word, received);

  session->Say("alice", c.message);

  EXPECT_EQ(received.message.has_value(), c.handed);
  // A message that no command takes appears as one chat event, and a message that is handed over
  // leaves none. So a message both handed over and shown in chat fails here as well.
  EXPECT_EQ(session.Field(sandbox::EventKind::kChat, "text").size(), c.handed ? 0U : 1U);
  // Without a NUL, find gives npos and substr keeps the whole message. For " /IMPRINT\0 x" the
  // expected text is " /IMPRINT".
  if (c.handed) {
    // The whole message as typed, leading spaces and all, read (as the plugin does) up to its
    // first NUL.
    EXPECT_EQ(*received.message, c.message.substr(0, c.message.find('\0')));
    EXPECT_EQ(received.controller, &session->PlayerNamed("alice").Controller());
  }
}

// The first word starts after leading spaces and ends at a space, a NUL or the end of the text. A
// tab does neither, so "/imprint\tnow" is one longer word. ASCII letters match in either case, but
// ä and Ä stay different. A message of nothing but spaces has an empty first word, which matches
// the empty command word and no other. The sv suffix keeps the literals whole past their NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostMatching,
    ::testing::Values(
        MatchCase{"/imprint", "/imprint", true}, MatchCase{"/imprint", "   /imprint now", true},
        MatchCase{"/imprint", "/IMPRINT", true}, MatchCase{"/imprint", "/imprint  now", true},
        MatchCase{"/imprint", "/imprinting", false}, MatchCase{"/imprint", "/imprint\tnow", false},
        MatchCase{"/imprint", "\t/imprint", false}, MatchCase{"/imprint", "say /imprint", false},
        MatchCase{"/imprint", "/impr", false}, MatchCase{"/imprint", "", false},
        MatchCase{"/pr\xC3\xA4gen", "/PR\xC3\xA4GEN", true},
        MatchCase{"/pr\xC3\xA4gen", "/pr\xC3\x84gen", false},
        MatchCase{"/imprint", "/imprint\0junk"sv, true},
        MatchCase{"/imprint", " /IMPRINT\0 x"sv, true},
        MatchCase{"/imprint", "/imprint \0"sv, true}, MatchCase{"/imprint", "\0/imprint"sv, false},
        MatchCase{"/imprint", "/imp\0rint"sv, false},
        MatchCase{"/imprint", "  \0/imprint"sv, false}, MatchCase{"", "anything at all", false},
        MatchCase{"", "", true}, MatchCase{"", "   ", true}),
    test_support::NumberedCaseName());

TEST(HostChat, MessageStorageComesFromTheGameAllocatorAndIsGivenBack) {
  FakePluginHost session;
  session->GetWorld().AddPlayer("alice", {});
  Received received;
  RegisterRecording("/go", received);
  // Counted after the registration, so that blocks the registry may hold for the word are in both
  // counts and the difference is the message's alone.
  const std::size_t before = session->OutstandingBlocks();

  session->Say("alice", "/go there");

  EXPECT_TRUE(received.storage_is_a_game_block);
  EXPECT_EQ(session->OutstandingBlocks(), before);
}

TEST(HostChat, CommandHandsAnyTextToTheRegisteredCommand) {
  FakePluginHost session;
  session->GetWorld().AddPlayer("bob", {});
  // With no command registered there is nothing to hand the text to, and the call reports that by
  // returning false.
  EXPECT_FALSE(session->Command("bob", "hello"));

  Received received;
  RegisterRecording("/go", received);
  // Unlike Say, this skips the match on the first word: the text does not contain "/go" and still
  // reaches its callback.
  EXPECT_TRUE(session->Command("bob", "not the word"));
  EXPECT_EQ(received.message, "not the word");
  EXPECT_TRUE(session->Command("bob", ""));
  // The previous text would still be here if the callback had not run, so the empty string proves
  // a second call.
  EXPECT_EQ(received.message, "");
}

// As the host finds a command to remove: the word in either case of its ASCII letters, no other
// letter folded.
TEST(HostChat, RemoveFindsTheWordIgnoringAsciiCaseAndAKeptWordKeepsItsFirstCallback) {
  FakePluginHost session;
  session->GetWorld().AddPlayer("alice", {});
  Received received;
  RegisterRecording("/go", received);
  ArkApi::ICommands& commands = ArkApi::GetCommands();

  // A second registration of the same word, with an empty callback. Had it replaced the first, the
  // message below would not be recorded.
  commands.AddChatCommand(Text("/go"), {});
  session->Say("alice", "/go");
  EXPECT_EQ(received.message, "/go");
  // Cleared so that the check at the end of the test can tell that no callback ran after the
  // removals.
  received.message.reset();
  // The whole word has to match: sharing the beginning "/go" is not enough to remove the command.
  EXPECT_FALSE(commands.RemoveChatCommand(Text("/go!")));
  EXPECT_TRUE(commands.RemoveChatCommand(Text("/GO")));
  EXPECT_FALSE(session->RegisteredCommand().has_value());
  // Fails after a single removal although the word was added twice, so the second registration
  // left no entry of its own.
  EXPECT_FALSE(commands.RemoveChatCommand(Text("/go")));

  RegisterRecording("/pr\xC3\xA4gen", received);
  // The ASCII letters differ in case in both attempts, so what makes this one fail is Ä against
  // the registered ä.
  EXPECT_FALSE(commands.RemoveChatCommand(Text("/PR\xC3\x84GEN")));
  EXPECT_TRUE(commands.RemoveChatCommand(Text("/PR\xC3\xA4GEN")));
  EXPECT_FALSE(session->RegisteredCommand().has_value());

  session->Say("alice", "/go");
  EXPECT_FALSE(received.message.has_value());
  // The first "/go" went to the command and left no chat event. The same text sent after the
  // removal is ordinary chat, hence exactly one entry.
  EXPECT_EQ(session.Field(sandbox::EventKind::kChat, "text"),
            std::vector<nlohmann::ordered_json>{"/go"});
}

// The registry's other entries are kept by kind, never called, and removed by their exact key;
// console and RCON commands are lists of their own.
TEST(HostChat, OtherEntriesAreKeptByKindAndRemovedByTheirKey) {
  using Kind = sandbox::CommandRegistry::OtherKind;
  FakePluginHost session;
  ArkApi::ICommands& commands = ArkApi::GetCommands();
  commands.AddConsoleCommand(Text("cheat"), {});
  // The same key as the console command on purpose: removing one must leave the other, as the
  // counts below check.
  commands.AddRconCommand(Text("cheat"), {});
  commands.AddOnTickCallback(Text("tick"), {});
  commands.AddOnTimerCallback(Text("timer"), {});
  commands.AddOnChatMessageCallback(Text("chat"), {});
  for (const Kind kind : {Kind::kTick, Kind::kTimer, Kind::kChatMessage}) {
    EXPECT_EQ(session->Commands().Count(kind), 1U);
  }
  EXPECT_EQ(session->Commands().ConsoleCount(), 1U);
  EXPECT_EQ(session->Commands().RconCount(), 1U);
  // The key exists, but under another kind, so a lookup across kinds would wrongly succeed here.
  EXPECT_FALSE(commands.RemoveOnTickCallback(Text("timer")));
  // Case matters for these keys, whereas a chat command's word is found in either case.
  EXPECT_FALSE(commands.RemoveConsoleCommand(Text("CHEAT")));
  EXPECT_TRUE(commands.RemoveConsoleCommand(Text("cheat")));
  EXPECT_EQ(session->Commands().ConsoleCount(), 0U);
  EXPECT_EQ(session->Commands().RconCount(), 1U);
  EXPECT_TRUE(commands.RemoveRconCommand(Text("cheat")));
  EXPECT_EQ(session->Commands().RconCount(), 0U);
  EXPECT_TRUE(commands.RemoveOnTickCallback(Text("tick")));
  EXPECT_TRUE(commands.RemoveOnTimerCallback(Text("timer")));
  EXPECT_TRUE(commands.RemoveOnChatMessageCallback(Text("chat")));
  EXPECT_FALSE(commands.RemoveOnChatMessageCallback(Text("chat")));
  // None of the entries added above may show up as a chat command.
  EXPECT_FALSE(session->RegisteredCommand().has_value());
}

TEST(HostChat, NotificationsAreCountedFromTheLastMessage) {
  FakePluginHost session;
  session->GetWorld().AddPlayer("alice", {});
  EXPECT_FALSE(session->HasSpoken());
  // Recorded before the player says anything, so it must drop out of the last notifications as
  // soon as a message arrives.
  session->RecordNotification({"alice", "before", {0, 1, 0, 0}, 1.4F, 10.0F});
  session->Say("alice", "hello");
  EXPECT_TRUE(session->HasSpoken());
  EXPECT_TRUE(session->LastNotifications().empty());
  session->RecordNotification({"alice", "after", {0, 1, 0, 0}, 1.4F, 10.0F});
  ASSERT_EQ(session->LastNotifications().size(), 1U);
  EXPECT_EQ(session->LastNotifications()[0].text, "after");
}

TEST(HostChat, ForgottenRecordsLeaveRoomForTheNextOnes) {
  FakePluginHost session;
  session->GetWorld().AddPlayer("alice", {});
  session->Say("alice", "hello");
  session->RecordNotification({"alice", "first", {0, 1, 0, 0}, 1.4F, 10.0F});
  session->RecordNotification({"alice", "second", {0, 1, 0, 0}, 1.4F, 10.0F});
  // Forgetting must also reset the place from which the last notifications are counted. If that
  // stayed behind the message and two notifications recorded so far, "third", now the first event,
  // would be passed over.
  session->ForgetRecords();
  EXPECT_EQ(session->Events().Size(), 0U);
  EXPECT_TRUE(session->LastNotifications().empty());
  session->RecordNotification({"alice", "third", {0, 1, 0, 0}, 1.4F, 10.0F});
  ASSERT_EQ(session->LastNotifications().size(), 1U);
  EXPECT_EQ(session->LastNotifications()[0].text, "third");
  EXPECT_EQ(session.Field(sandbox::EventKind::kNotification, "text"),
            std::vector<nlohmann::ordered_json>{"third"});
}

// A benchmark turns recording off to measure the host's lookups and calls alone: the game's
// functions still act, and nothing is recorded, the trace included, until it is on again.
TEST(HostChat, WithRecordingOffGameCallsActAndLeaveNoRecord) {
  FakePluginHost session(/*trace=*/true);
  AShooterPlayerController* alice = &session->GetWorld().AddPlayer("alice", {}).Controller();
  sandbox::Creature& pup = test_support::AddTribeWorld(session->GetWorld()).pup;
  auto* dino = static_cast<APrimalDinoCharacter*>(&session->TargetNamed("pup"));
  FString quiet("quiet");
  FString heard("heard");
  session->Say("alice", "hello");
  // Drops the events of the setup, so that the zero count below speaks for the calls made with
  // recording off.
  session->ForgetRecords();

  session->SetRecording(false);
  cradlebond::game::Call<cradlebond::game::kUpdateImprintingQuality>(dino, 1.0F);
  cradlebond::game::Call<cradlebond::game::kNotify>(alice, &quiet, FLinearColor{0, 1, 0, 0}, 1.4F,
                                                    10.0F, nullptr, nullptr);
  // The creature's value shows that the call reached the game function, so the empty record is not
  // the result of a call that did nothing.
  EXPECT_EQ(pup.imprinting_quality, 1.0F);
  EXPECT_EQ(session->Events().Size(), 0U);
  EXPECT_TRUE(session->LastNotifications().empty());

  session->SetRecording(true);
  cradlebond::game::Call<cradlebond::game::kNotify>(alice, &heard, FLinearColor{0, 1, 0, 0}, 1.4F,
                                                    10.0F, nullptr, nullptr);
  EXPECT_EQ(session.Field(sandbox::EventKind::kNotification, "text"),
            std::vector<nlohmann::ordered_json>{"heard"});
  // One lookup, from the call just made. The earlier call of the same function, made with
  // recording off, neither left a record nor spared this one its lookup.
  EXPECT_EQ(session.Field(sandbox::EventKind::kLookup, "name"),
            std::vector<nlohmann::ordered_json>{cradlebond::game::kNotify.name});
}

}  // namespace
