// expect notify | silent | quality | command | log | memory | allocations | reply.
#include <fmt/format.h>
#include <spdlog/common.h>

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/common/nearest_word.hpp"
#include "sandbox/common/script_error.hpp"
#include "sandbox/host/text.hpp"
#include "sandbox/script/command_context.hpp"
#include "sandbox/script/notice_color.hpp"
#include "sandbox/script/script_values.hpp"

namespace sandbox::script {
namespace {

// The scale and time that `expect notify` checks, as the sandbox's reference states them: a check
// of the plugin, so written here rather than taken from the plugin's own constants.
constexpr float kNoticeScale = 1.4F;
// Scale and time are compared with ==, so both constants stay floats: a double 1.4 never equals
// the float 1.4F.
constexpr float kNoticeTime = 10.0F;

// Script text may hold lone surrogates; the host shows them as U+FFFD, and so is it compared.
std::string Normalized(const std::string& text) { return ToUtf8(FromUtf8(text, true)); }

// The text as a JSON string literal, so a line break or a quote inside it shows escaped and the
// message stays on one line. Letters outside ASCII stay readable, and invalid UTF-8 becomes U+FFFD
// where dump would otherwise throw.
std::string Quoted(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Scale and time appear only when one of them is off, so a failure caused by them alone still
// shows a difference: a scale of 1.5 adds both numbers, the expected pair adds nothing.
std::string Describe(const Notification& notice) {
  std::string text = ColorName(notice.color) + " " + Quoted(notice.text) + " to " + notice.player;
  if (notice.scale != kNoticeScale || notice.time != kNoticeTime) {
    text += fmt::format(" (scale {}, time {})", notice.scale, notice.time);
  }
  return text;
}

// One notification is described without a count; two read "2 notifications: A; B".
std::string DescribeAll(const std::vector<Notification>& notices) {
  if (notices.empty()) {
    return "no notification";
  }
  std::string text = notices.size() == 1 ? "" : fmt::format("{} notifications: ", notices.size());
  for (std::size_t i = 0; i < notices.size(); ++i) {
    text += (i == 0 ? "" : "; ") + Describe(notices[i]);
  }
  return text;
}

// Every word is read and checked before anything is judged, so a malformed line throws ScriptError
// and does not count as a failed expect.
void ExpectNotify(CommandContext& context) {
  Session& session = context.GetSession();
  const Player& player = session.PlayerNamed(context.Require("player name").text);
  const std::string color_word = context.Require("green or red").text;
  // Checked here because the choice of colour below takes any word but green for red.
  if (color_word != "green" && color_word != "red") {
    throw ScriptError("a notification is green or red, not " + color_word);
  }
  const std::string text = Normalized(context.Require("text").text);
  context.RequireNoMoreWords();
  const Notification wanted{player.Name(), text, color_word == "green" ? kNoticeGreen : kNoticeRed,
                            kNoticeScale, kNoticeTime};
  const std::vector<Notification> got = session.LastNotifications();
  // The size is tested first, which keeps got[0] valid. The same notification sent twice fails, as
  // does one sent to a second player as well.
  const bool ok = got.size() == 1 && got[0].player == wanted.player && got[0].text == text &&
                  SameColor(got[0].color, wanted.color) && got[0].scale == kNoticeScale &&
                  got[0].time == kNoticeTime;
  if (ok) {
    context.Expect(true, "notified " + Describe(got[0]));
    return;
  }
  // An empty list has two causes, told apart here: nobody has spoken yet, or the last message
  // brought no notification.
  context.Expect(
      false, "expected one notification, " + Describe(wanted) + "; got " +
                 (session.HasSpoken() ? DescribeAll(got) : "nothing, as nobody has spoken yet"));
}

// The list is not filtered by player, so a notification to anyone fails the check, and the failure
// describes them all.
void ExpectSilent(CommandContext& context) {
  context.RequireNoMoreWords();
  const std::vector<Notification> got = context.GetSession().LastNotifications();
  context.Expect(got.empty(), got.empty() ? "no notification"
                                          : "expected no notification; got " + DescribeAll(got));
}

// The comparison is exact, without a tolerance: a quality one float step away from the typed value
// fails. fmt prints the shortest digits that read back as the same float, so two unequal numbers
// also look different in the message.
void ExpectQuality(CommandContext& context) {
  const Creature& creature = context.GetSession().CreatureNamed(context.Require("creature").text);
  const float wanted = ParseFloat(context.Require("quality").text, "a quality");
  context.RequireNoMoreWords();
  const float got = creature.imprinting_quality;
  context.Expect(got == wanted, got == wanted
                                    ? fmt::format("{} has quality {}", creature.name, got)
                                    : fmt::format("expected {} to have quality {}; it has {}",
                                                  creature.name, wanted, got));
}

void ExpectCommand(CommandContext& context) {
  const Word word = context.Require("\"WORD\" or none");
  context.RequireNoMoreWords();
  const std::optional<FWideString> got = context.GetSession().RegisteredCommand();
  const std::string got_text = got ? Quoted(ToUtf8(*got)) : "none";
  // Only the bare word means no command; "none" in quotes is looked for as a chat command of that
  // name.
  if (!word.quoted && word.text == "none") {
    context.Expect(!got, got ? "expected no chat command; " + got_text + " is registered"
                             : "no chat command is registered");
    return;
  }
  // Compared as wide text, without Normalized, which would turn a lone surrogate into U+FFFD and
  // make different words equal. The normalized form serves only the message.
  const bool ok = got && *got == FromUtf8(word.text, true);
  context.Expect(ok, ok ? got_text + " is registered"
                        : "expected " + Quoted(Normalized(word.text)) + " to be registered; " +
                              (got ? got_text + " is" : "none is"));
}

void ExpectLog(CommandContext& context) {
  const spdlog::level::level_enum level = ParseLogLevel(context.Require("log level").text);
  const std::string text = context.Require("text").text;
  context.RequireNoMoreWords();
  const bool ok = context.GetSession().HasLog(level, text);
  const spdlog::string_view_t name = spdlog::level::to_string_view(level);
  // Both outcomes share this wording. The level's name is built from pointer and length because
  // spdlog's view type need not be one that std::string can append.
  const std::string described =
      "record of level " + std::string(name.data(), name.size()) + " containing " + Quoted(text);
  context.Expect(ok,
                 ok ? "a " + described + " arrived" : "expected a " + described + "; none arrived");
}

// The count must match exactly, so fewer blocks than expected fail just as more do.
void ExpectMemory(CommandContext& context) {
  const std::uint64_t wanted = ParseUnsigned64(context.Require("block count").text, "a count");
  context.RequireNoMoreWords();
  const std::size_t got = context.GetSession().OutstandingBlocks();
  context.Expect(got == wanted,
                 got == wanted
                     ? fmt::format("{} blocks outstanding", got)
                     : fmt::format("expected {} blocks outstanding; {} are", wanted, got));
}

// Counts what was taken during the last message, whereas expect memory counts what is still held.
void ExpectAllocations(CommandContext& context) {
  const std::uint64_t wanted = ParseUnsigned64(context.Require("block count").text, "a count");
  context.RequireNoMoreWords();
  const std::uint64_t got = context.GetSession().LastCommandAllocations();
  context.Expect(
      got == wanted,
      got == wanted
          ? fmt::format("the plugin allocated {} blocks for the last message", got)
          : fmt::format("expected {} blocks allocated for the last message; {} were", wanted, got));
}

// Passes when TEXT occurs anywhere in the answer, in the same case. The line must also have been
// handled: an answer to an unhandled line does not count.
void ExpectReply(CommandContext& context) {
  const std::string text = Normalized(context.Require("text").text);
  context.RequireNoMoreWords();
  const std::optional<LineAnswer> answer = context.GetSession().LastLineAnswer();
  const bool ok =
      answer && answer->handled && answer->reply && answer->reply->find(text) != std::string::npos;
  if (ok) {
    context.Expect(true, "the reply contains " + Quoted(text));
    return;
  }
  // This first wording stands when there is no answer at all. The branches then go from unhandled,
  // to handled without a reply, to a reply with other text, so the last one can read the reply.
  std::string got = "no console or RCON line has been run";
  if (answer && !answer->handled) {
    got = "the last line was not handled";
  } else if (answer && !answer->reply) {
    got = "the last line was handled without an answer";
  } else if (answer) {
    got = "the reply is " + Quoted(*answer->reply);
  }
  context.Expect(false, "expected a reply containing " + Quoted(text) + "; " + got);
}

struct ExpectKind {
  std::string_view name;
  void (*run)(CommandContext&);
};

// The order here is the order in which the error for an unknown kind lists them. The size is
// fixed: a ninth row needs it raised, and a size larger than the rows would leave entries with a
// null function.
constexpr std::array<ExpectKind, 8> kExpectKinds{{
    {"notify", &ExpectNotify},
    {"silent", &ExpectSilent},
    {"quality", &ExpectQuality},
    {"command", &ExpectCommand},
    {"log", &ExpectLog},
    {"memory", &ExpectMemory},
    {"allocations", &ExpectAllocations},
    {"reply", &ExpectReply},
}};

// Takes the kind and hands the same context on, so the chosen function reads on from the word
// after it. The names gathered on the way matter only when no row matches, and by then they are
// complete.
void ExpectCommandWord(CommandContext& context) {
  const std::string kind = context.Require("what to expect").text;
  std::vector<std::string> names;
  for (const ExpectKind& known : kExpectKinds) {
    if (known.name == kind) {
      known.run(context);
      return;
    }
    names.emplace_back(known.name);
  }
  std::string listed;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Commas separate the names, except for " or " before the last: "notify, silent, quality,
    // command, log, memory, allocations or reply".
    listed += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
  }
  throw ScriptError("unknown expect \"" + kind + "\"; expect takes " + listed +
                    DidYouMean(kind, names));
}

}  // namespace

// The table knows a single command, expect; its kinds are told apart in ExpectCommandWord. The
// usage and details are written by hand, so a new kind, or a change to the expected scale or time,
// has to be entered here too.
void AddExpectCommands(CommandTable& table) {
  table.Add(
      "expect", &ExpectCommandWord,
      {"Checks", "checks what happened; a failed check makes the exit status 1",
       "expect notify PLAYER green|red \"TEXT\"\n"
       "expect silent\n"
       "expect quality DINO VALUE\n"
       "expect command \"WORD\"\n"
       "expect command none\n"
       "expect log LEVEL \"TEXT\"\n"
       "expect memory N\n"
       "expect allocations N\n"
       "expect reply \"TEXT\"",
       "notify: the last say or command gave exactly this one notification (scale 1.4, 10 s).\n"
       "silent: it gave none. quality: the creature's imprinting quality. command: the chat\n"
       "command registered now. log: a record of LEVEL (info, warning, error, ...) containing\n"
       "TEXT arrived. memory: N blocks of the game's allocator are outstanding. allocations:\n"
       "the plugin took N blocks from it while it handled the last say or command. reply: the\n"
       "last console or rcon line was handled and its answer contains TEXT."});
}

}  // namespace sandbox::script
