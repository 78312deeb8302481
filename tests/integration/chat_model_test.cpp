// Random sessions of chat, each message checked against a small model of the host's rules and
// the plugin's. With its chat limit on, the host drops a player's message sent less than a
// second after that player's last one that went through. It reads a message as zero-terminated
// text, splits it on spaces (empty pieces dropped) and hands it to the command whose word its
// first piece is, ASCII letters in either case; any other message is ordinary chat. The plugin
// imprints when that piece is its word exactly and answers "Invalid chat command!" otherwise.
// The messages are made of pieces at the edges of these rules: the word in other cases, longer
// and shorter words, NULs, spaces, tabs and letters outside ASCII; two players speak, at times
// on either side of the limit, which is turned on and off.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "real_plugin_host.hpp"
#include "sandbox/host/text.hpp"
#include "tribe_world.hpp"

namespace {

using namespace std::string_view_literals;

constexpr int kSessions = 200;
constexpr int kMessagesPerSession = 30;

constexpr std::int64_t kSecond = 1'000'000;

enum class Outcome { kDropped, kChat, kImprinted, kInvalid };

const char* Name(Outcome outcome) {
  switch (outcome) {
    case Outcome::kDropped:
      return "dropped";
    case Outcome::kChat:
      return "ordinary chat";
    case Outcome::kImprinted:
      return "imprinted";
    case Outcome::kInvalid:
      return "invalid";
  }
  return "?";
}

bool AsciiCaseEqual(char16_t a, char16_t b) {
  const auto lower = [](char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
  };
  return lower(a) == lower(b);
}

// The pieces of the text before the first NUL, in order.
std::vector<std::u16string> Pieces(const std::u16string& message) {
  std::vector<std::u16string> pieces(1);
  for (const char16_t unit : message) {
    if (unit == 0) {
      break;
    }
    if (unit == u' ') {
      pieces.emplace_back();
    } else {
      pieces.back() += unit;
    }
  }
  std::erase_if(pieces, [](const std::u16string& piece) { return piece.empty(); });
  return pieces;
}

Outcome Matched(const std::u16string& message, const std::u16string& word) {
  const std::vector<std::u16string> pieces = Pieces(message);
  if (pieces.empty() || pieces[0].size() != word.size() ||
      !std::equal(word.begin(), word.end(), pieces[0].begin(), AsciiCaseEqual)) {
    return Outcome::kChat;
  }
  return pieces[0] == word ? Outcome::kImprinted : Outcome::kInvalid;
}

struct ChatModel {
  std::u16string word;
  bool limit = false;
  std::map<std::string, std::int64_t> last_through;

  Outcome Say(const std::string& player, std::int64_t now, const std::u16string& message) {
    const auto last = last_through.find(player);
    if (limit && last != last_through.end() && now < last->second + kSecond) {
      return Outcome::kDropped;
    }
    last_through[player] = now;
    return Matched(message, word);
  }
};

std::u16string Units(const std::string& utf8) {
  const FWideString units = sandbox::FromUtf8(utf8);
  return {units.begin(), units.end()};
}

// The words a session's plugin may be configured with, and what messages are made of.
constexpr std::array kWords = {"/imprint"sv, "/Go"sv, "/pr\xC3\xA4gen"sv};
constexpr std::array kPieces = {"/imprint"sv,
                                "/IMPRINT"sv,
                                "/Imprint"sv,
                                "/imprinting"sv,
                                "/imp"sv,
                                "rint"sv,
                                "/go"sv,
                                "/GO"sv,
                                "/Go"sv,
                                "/pr\xC3\xA4gen"sv,
                                "/PR\xC3\xA4GEN"sv,
                                "/pr\xC3\x84gen"sv,
                                " "sv,
                                "   "sv,
                                "\0"sv,
                                "\t"sv,
                                "junk"sv,
                                "\xC3\xA4"sv};

std::string RandomMessage(std::mt19937& random) {
  std::uniform_int_distribution<std::size_t> count(0, 5);
  std::uniform_int_distribution<std::size_t> piece(0, kPieces.size() - 1);
  std::string message;
  for (std::size_t left = count(random); left > 0; --left) {
    message += kPieces[piece(random)];
  }
  return message;
}

std::string Shown(const std::string& message) {
  std::string shown;
  for (const char byte : message) {
    shown += byte == '\0' ? std::string("\\0") : std::string(1, byte);
  }
  return shown;
}

Outcome Observed(RealPluginHost& session) {
  if (!session->Events().OfKind(sandbox::EventKind::kChatDropped).empty()) {
    EXPECT_TRUE(session->LastNotifications().empty());
    return Outcome::kDropped;
  }
  if (!session->Events().OfKind(sandbox::EventKind::kChat).empty()) {
    return Outcome::kChat;
  }
  const std::string answer = session.LastAnswer();
  if (answer == "Dino Max Imprinted!") {
    return Outcome::kImprinted;
  }
  EXPECT_EQ(answer, "Invalid chat command!");
  return Outcome::kInvalid;
}

// Between messages: no time, less than the limit, just the limit, or more.
constexpr std::array kPauses = {std::int64_t{0}, kSecond / 2, kSecond - 1, kSecond,
                                3 * kSecond / 2};

void RunSession(unsigned seed) {
  std::mt19937 random(seed);
  const std::string word(kWords[random() % kWords.size()]);
  ChatModel model{.word = Units(word), .limit = false, .last_through = {}};
  RealPluginHost session;
  session.Configure({.require_group = false, .group = "", .allow_adults = false, .command = word});
  sandbox::Creature& pup = test_support::AddTribeWorld(session->GetWorld()).pup;
  for (const char* player : {"alice", "bob"}) {
    session->GetWorld().AddPlayer(player, {}).aim = &pup;
  }
  ASSERT_TRUE(session.Load());
  for (int step = 0; step < kMessagesPerSession; ++step) {
    if (random() % 8 == 0) {
      model.limit = !model.limit;
      session->SetChatLimit(model.limit);
    }
    session->Wait(kPauses[random() % kPauses.size()]);
    const std::string player = random() % 3 == 0 ? "bob" : "alice";
    const std::string message = RandomMessage(random);
    const Outcome expected = model.Say(player, session->Timer().NowMicroseconds(), Units(message));
    session->ForgetRecords();
    session->Say(player, message);
    const Outcome observed = Observed(session);
    ASSERT_EQ(Name(observed), Name(expected))
        << "session " << seed << ", word " << word << ", limit " << (model.limit ? "on" : "off")
        << ", " << player << " at " << session->Now() << " s: \"" << Shown(message) << "\"";
  }
  session->Unload();
}

TEST(ChatModel, RandomMessagesReachThePluginAndAreAnsweredAsTheRulesSay) {
  for (unsigned seed = 1; seed <= kSessions; ++seed) {
    RunSession(seed);
    if (HasFatalFailure()) {
      return;
    }
  }
}

}  // namespace
