#include "sandbox/program/transcript.hpp"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>

#include "common/shown_text.hpp"
#include "imprint/result_notification.hpp"
#include "sandbox/check_config/shown_value.hpp"
#include "sandbox/script/notice_color.hpp"

namespace sandbox::program {
namespace {

using nlohmann::ordered_json;

// The transcript's two columns after the clock.
struct Entry {
  std::string who;
  std::string what;
};

constexpr const char* kBold = "1";
constexpr const char* kFaint = "2";
constexpr const char* kRed = "31";
constexpr const char* kGreen = "32";
constexpr const char* kYellow = "33";
constexpr const char* kBoldRed = "1;31";

std::string Paint(const std::string& text, const std::string& code, Colours colours) {
  if (colours == Colours::kNone || code.empty() || text.empty()) {
    return text;
  }
  return "\x1b[" + code + "m" + text + "\x1b[0m";
}

// A text longer than this is cut as check-config cuts what it shows: a group name or a message
// of megabytes would otherwise be one line of megabytes. Far above any record the plugin writes
// (the longest quotes 4 KB of the reader's text).
constexpr std::size_t kLongestShownText = 8 * 1024;

bool IsLongText(const ordered_json& value) {
  return value.is_string() && value.get_ref<const std::string&>().size() > kLongestShownText;
}

std::string Json(const ordered_json& value) {
  if (IsLongText(value)) {
    return check_config::QuotedText(value.get_ref<const std::string&>(), kLongestShownText);
  }
  return cradlebond::ShownText(value.dump(-1, ' ', false, ordered_json::error_handler_t::replace));
}

// Strings bare, everything else as JSON. Either way what a terminal would act on is escaped:
// a record, a name or a path may hold ESC or a line break that forges a transcript line.
std::string Bare(const ordered_json& value) {
  if (IsLongText(value)) {
    return check_config::CutText(value.get_ref<const std::string&>(), kLongestShownText);
  }
  return value.is_string() ? cradlebond::ShownText(value.get_ref<const std::string&>())
                           : Json(value);
}

std::string Count(const ordered_json& count, const char* one, const char* many) {
  return Json(count) + " " + (count == ordered_json(1) ? one : many);
}

// The notification's colour by name, as expects name it; the field as written when it is not
// four numbers.
std::string ShownColor(const ordered_json& color) {
  const std::optional<FLinearColor> parsed = script::EventColor(color);
  return parsed ? script::ColorName(*parsed) : Json(color);
}

// The terminal colour nearest the notification's own: the two the plugin sends by name, any
// other as 24-bit RGB (alpha has no say on a terminal).
std::string TerminalCode(const ordered_json& color) {
  const std::optional<FLinearColor> parsed = script::EventColor(color);
  if (!parsed) {
    return "";
  }
  const std::string name = script::ColorName(*parsed);
  if (name == "green") {
    return kGreen;
  }
  if (name == "red") {
    return kRed;
  }
  std::string code = "38;2";
  for (const float channel : {parsed->R, parsed->G, parsed->B}) {
    const double clamped = std::fmin(std::fmax(static_cast<double>(channel), 0.0), 1.0);
    code += ";" + std::to_string(static_cast<int>(std::lround(clamped * 255)));
  }
  return code;
}

std::string LevelCode(const ordered_json& level) {
  if (level == "error" || level == "critical") {
    return kRed;
  }
  return level == "warning" ? kYellow : "";
}

// The words of a refused start: on Windows the host's own, then what they mean.
constexpr const char* kRefusedStart = "the plugin refused to start, and its record above says why";

Entry Load(const Event& event) {
  const bool refused = event.value("refused", false);
  if (!event["loaded"].get<bool>()) {
    const std::string error = Bare(event.value("error", ordered_json()));
    if (refused) {
      return {"host", "Failed to load plugin - " + Bare(event.value("plugin", ordered_json())) +
                          " (" + error + "): " + kRefusedStart};
    }
    return {"host", "could not load the plugin: " + error};
  }
  if (refused) {
    return {"host", std::string("loaded the plugin, but ") + kRefusedStart +
                        "; no chat command registered"};
  }
  if (event["command"].is_null()) {
    return {"host", "loaded the plugin; no chat command registered"};
  }
  return {"host", "loaded the plugin; chat command " + Json(event["command"])};
}

Entry Unload(const Event& event) {
  std::string what = "unloaded the plugin; " +
                     Count(event["memory"], "game-memory block", "game-memory blocks") +
                     " outstanding";
  if (!event["command"].is_null()) {
    what += "; chat command " + Json(event["command"]) + " still registered";
  }
  return {"host", what};
}

Entry Notification(const Event& event, Colours colours) {
  std::string what = "sees " + Paint(ShownColor(event["color"]) + " " + Json(event["text"]),
                                     TerminalCode(event["color"]), colours);
  if (event["scale"] != FloatJson(cradlebond::kDisplayScale) ||
      event["time"] != FloatJson(cradlebond::kDisplayTime)) {
    what += "  scale " + Json(event["scale"]) + " time " + Json(event["time"]);
  }
  return {Bare(event["player"]), what};
}

Entry Permissions(const Event& event) {
  const std::string group = Json(event["group"]);
  if (event.contains("error")) {
    return {"permissions", group + ": no members returned: " + Bare(event["error"])};
  }
  std::string what = group + ": " + Count(event["members"], "member", "members");
  if (event.contains("corrupt")) {
    what += " (malformed: " + Bare(event["corrupt"]) + ")";
  }
  return {"permissions", what};
}

Entry Command(const Event& event) {
  std::string what = "says " + Json(event["text"]) + " (handed to the plugin";
  if (event.contains("no_answer")) {
    what += event["no_answer"] == "dead"
                ? ", which answers a dead player nothing"
                : ", which answers a player without a player state nothing";
  }
  return {Bare(event["player"]), what + ")"};
}

Entry Expectation(const Event& event, Colours colours) {
  const std::string where = Bare(event["file"]) + ":" + Json(event["line"]);
  if (event["ok"].get<bool>()) {
    return {"expect", Paint("ok", kGreen, colours) + "  " +
                          Paint(where + "  " + Bare(event["message"]), kFaint, colours)};
  }
  return {"expect",
          Paint("FAILED  " + where + "  >>> " + Bare(event["message"]), kBoldRed, colours)};
}

Entry ServerLineEntry(const Event& event, const std::string& who) {
  if (!event["handled"].get<bool>()) {
    return {who, "runs " + Json(event["text"]) + " (no command of the plugin's)"};
  }
  std::string what = "runs " + Json(event["text"]) + " (handed to the plugin)";
  if (!event["reply"].is_null()) {
    what += " -> " + Json(event["reply"]);
  }
  return {who, what};
}

Entry Lookup(const Event& event) {
  std::string what = "looks up " + Bare(event["name"]);
  if (event.contains("object")) {
    what += " of " + Bare(event["object"]);
  }
  return {"game", what};
}

Entry Call(const Event& event) {
  std::string what = "calls " + Bare(event["name"]);
  if (event.contains("object")) {
    what += " on " + Bare(event["object"]);
  }
  what += " " + Json(event["args"]);
  if (event.contains("result")) {
    what += " -> " + Bare(event["result"]);
  }
  return {"game", what};
}

// Kinds without a form of their own: who is the player when there is one, what is every field.
Entry Generic(const Event& event, const std::string& kind) {
  Entry entry{event.contains("player") ? Bare(event["player"]) : kind, kind};
  for (const auto& [key, value] : event.items()) {
    if (key != "event" && key != "t" && key != "player") {
      entry.what += "  " + key + " " + Bare(value);
    }
  }
  return entry;
}

Entry Describe(const Event& event, EventKind kind, Colours colours) {
  switch (kind) {
    case EventKind::kLoad:
      return Load(event);
    case EventKind::kUnload:
      return Unload(event);
    case EventKind::kChat:
      return {Bare(event["player"]), "says " + Json(event["text"]) + " (ordinary chat)"};
    case EventKind::kCommand:
      return Command(event);
    case EventKind::kChatDropped:
      return {Bare(event["player"]),
              "says " + Json(event["text"]) + " (dropped by the chat limit)"};
    case EventKind::kNotification:
      return Notification(event, colours);
    case EventKind::kImprint:
      return {Bare(event["dino"]), "imprinting quality set to " + Json(event["quality"])};
    case EventKind::kPermissions:
      return Permissions(event);
    case EventKind::kLog:
      return {"log", Paint(Bare(event["line"]), LevelCode(event["level"]), colours)};
    case EventKind::kExpect:
      return Expectation(event, colours);
    case EventKind::kLookup:
      return Lookup(event);
    case EventKind::kCall:
      return Call(event);
    case EventKind::kShutdown:
      return {"server", "shuts down, the plugin still loaded"};
    case EventKind::kConsole:
      return ServerLineEntry(event, "console");
    case EventKind::kRcon:
      return ServerLineEntry(event, "rcon");
    case EventKind::kEcho:  // printed bare, before it would come here
    case EventKind::kTaskError:
    case EventKind::kCallbackError:
      break;
  }
  return Generic(event, std::string(EventKindName(kind)));
}

// The clock in seven characters, so that the columns after it stay put: tenths of a second
// under 10,000 s, then whole seconds, minutes, and hours, each cut down, never rounded up.
std::string Clock(double seconds) {
  if (seconds < 9'999.95) {
    return fmt::format("{:6.1f}s", seconds);
  }
  constexpr double kFits = 999'999.0;
  if (seconds < kFits + 1) {
    return fmt::format("{:6.0f}s", std::floor(seconds));
  }
  if (seconds / 60 < kFits + 1) {
    return fmt::format("{:6.0f}m", std::floor(seconds / 60));
  }
  return fmt::format("{:6.0f}h", std::floor(seconds / 3'600));
}

}  // namespace

std::string TranscriptLine(const Event& event, Colours colours) {
  const EventKind kind = KindOf(event);
  if (kind == EventKind::kEcho) {
    return Paint(
        cradlebond::ShownText(event["text"].get<std::string>(), cradlebond::LineFeeds::kKept),
        kBold, colours);
  }
  const Entry entry = Describe(event, kind, colours);
  return fmt::format("[{}] {:<12} {}", Clock(event["t"].get<double>()), entry.who, entry.what);
}

}  // namespace sandbox::program
