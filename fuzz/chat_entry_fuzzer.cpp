// The real plugin's chat callback, called as the host calls it, with messages no script could
// write: any 16-bit units (zeros anywhere, or none), any count that the buffer behind it can
// back, any capacity. Each call must answer with exactly the notification that the message's
// first word calls for (or none, for a player who cannot act), leave the message as it was, and
// give back every block it took from the game allocator.
//
// Input: byte 0 picks the player and how an empty buffer looks, bytes 1-4 and 5-8 are the count
// and the capacity (little-endian int32), the rest are the units (little-endian).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "message_record.hpp"
#include "real_plugin_host.hpp"

namespace {

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "chat entry finding: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

struct Speaker {
  const char* name;
  const char* answer;  // to the command word; "" when the player gets no notification
};

constexpr Speaker kSpeakers[] = {
    {"breeder", "Dino Max Imprinted!"},
    {"ghost", ""},
    {"stranger", "Dino is not in your tribe!"},
    {"idle", "Invalid target!"},
};
constexpr const char* kInvalidCommand = "Invalid chat command!";
constexpr std::u16string_view kCommandWord = u"/imprint";

// One session for the whole run, never unloaded: libFuzzer keeps reading the coverage counters
// of every library it has seen, so the instrumented plugin must stay mapped.
sandbox::Session& RunningPlugin() {
  static RealPluginHost* const session = [] {
    auto* made = new RealPluginHost();
    made->Configure({.group = "Breeders"});
    sandbox::World& world = (*made)->GetWorld();
    sandbox::Creature& pup = world.AddCreature("pup", {.team = 1, .baby = true});
    world.AddPlayer("breeder", {.id = 1, .team = 1}).aim = &pup;
    world.AddPlayer("ghost", {.id = 2, .team = 1, .dead = true}).aim = &pup;
    // Differs from the pup's team only above the low 16 bits.
    world.AddPlayer("stranger", {.id = 3, .team = 65'537}).aim = &pup;
    world.AddPlayer("idle", {.id = 4, .team = 1});
    if (!made->Load() || (*made)->Commands().First() == nullptr) {
      Finding("the plugin did not start");
    }
    // The configuration is read at the start only.
    std::filesystem::remove_all((*made)->ServerDir());
    return made;
  }();
  return **session;
}

std::int32_t ReadInt32(const std::uint8_t* bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) {
    value = (value << 8) | bytes[i];
  }
  return static_cast<std::int32_t>(value);
}

// What the plugin must answer: its command word as the first space-separated word, read within
// the count and up to the first zero, runs the imprint; anything else is an invalid command.
const char* ExpectedAnswer(const std::vector<FStringUnit>& units, std::int32_t count,
                           const Speaker& speaker) {
  std::u16string first_word;
  for (std::int32_t i = 0; i < count && units[static_cast<std::size_t>(i)] != 0; ++i) {
    const auto unit = static_cast<char16_t>(units[static_cast<std::size_t>(i)]);
    if (unit != u' ') {
      first_word += unit;
    } else if (!first_word.empty()) {
      break;
    }
  }
  return first_word == kCommandWord ? speaker.answer : kInvalidCommand;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kHeader = 9;
  if (size < kHeader) {
    return 0;
  }
  sandbox::Session& session = RunningPlugin();
  const Speaker& speaker = kSpeakers[data[0] % std::size(kSpeakers)];
  const bool null_when_empty = (data[0] & 0x10U) != 0;
  const std::int32_t raw_count = ReadInt32(data + 1);
  const std::int32_t capacity = ReadInt32(data + 5);
  const std::size_t available = (size - kHeader) / 2;
  // Never more than the units given, so the buffer always backs the count.
  const std::int32_t count =
      raw_count < 0 ? raw_count
                    : static_cast<std::int32_t>(static_cast<std::uint32_t>(raw_count) %
                                                (static_cast<std::uint32_t>(available) + 1U));
  const std::size_t backed = count > 0 ? static_cast<std::size_t>(count) : 0;
  std::vector<FStringUnit> units(backed);
  for (std::size_t i = 0; i < backed; ++i) {
    units[i] = static_cast<FStringUnit>(data[kHeader + 2 * i] | (data[kHeader + 2 * i + 1] << 8));
  }
  // Exactly the units the count covers, so that a read past them is caught.
  std::unique_ptr<FStringUnit[]> buffer;
  if (backed > 0 || !null_when_empty) {
    buffer.reset(new FStringUnit[backed]);
    std::copy(units.begin(), units.end(), buffer.get());
  }
  MessageRecord record{buffer.get(), count, capacity};
  const MessageRecord handed = record;

  session.ForgetRecords();
  const std::size_t blocks_before = session.OutstandingBlocks();
  const ArkApi::ChatCommandCallback& callback = session.Commands().First()->callback;
  callback(&session.PlayerNamed(speaker.name).Controller(), record.AsFString(),
           EChatSendMode::Type{});

  if (session.OutstandingBlocks() != blocks_before) {
    Finding("the command did not give back every game-allocator block");
  }
  if (std::memcmp(&record, &handed, sizeof(record)) != 0 ||
      !std::equal(units.begin(), units.end(), buffer.get())) {
    Finding("the command changed the message it was handed");
  }
  const std::vector<sandbox::Notification> answers = session.LastNotifications();
  const std::string expected = ExpectedAnswer(units, count, speaker);
  if (expected.empty() ? !answers.empty() : answers.size() != 1 || answers[0].text != expected) {
    Finding(speaker.name + std::string(" expected \"") + expected + "\" and got " +
            std::to_string(answers.size()) + " notifications, the first \"" +
            (answers.empty() ? std::string() : answers[0].text) + "\"");
  }
  if (!answers.empty()) {
    const bool green = expected == kSpeakers[0].answer;
    if (answers[0].color.R != (green ? 0.0F : 1.0F) ||
        answers[0].color.G != (green ? 1.0F : 0.0F)) {
      Finding("\"" + expected + "\" came in the wrong colour");
    }
  }
  return 0;
}
