/*
 * Turns an event, held as JSON, into text for a transcript. TranscriptLine prints an echo as its
 * bare text; other kinds get a time, a padded kind and the parts that Details picks. Details knows
 * some kinds by name and prints the fields of the rest as key and value, so a new kind shows up
 * without a change here.
 */
#include <fmt/format.h>

#include <string>
#include <vector>

#include "sandbox/cli/event_printers.hpp"

namespace sandbox::cli {
namespace {

using nlohmann::ordered_json;

// An indent of -1 keeps the value on one line. Invalid UTF-8 becomes U+FFFD, where the library's
// default handler would throw.
std::string Json(const ordered_json& value) {
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// Strings bare, everything else as JSON.
std::string Bare(const ordered_json& value) {
  return value.is_string() ? value.get<std::string>() : Json(value);
}

// A missing command prints as a bare none, one really called none as "none" in quotes.
std::string CommandWord(const ordered_json& word) { return word.is_null() ? "none" : Json(word); }

std::string ColorName(const ordered_json& color) {
  // JSON numbers compare by value, so [0.0, 1.0, 0.0, 0.0] is green too.
  if (color == ordered_json{0, 1, 0, 0}) {
    return "green";
  }
  if (color == ordered_json{1, 0, 0, 0}) {
    return "red";
  }
  return Json(color);
}

std::vector<std::string> Details(const Event& event) {
  // On a const JSON value, [] needs the key to exist; optional fields are therefore tested with
  // contains first.
  const std::string kind = event["event"].get<std::string>();
  if (kind == "load") {
    std::vector<std::string> details = {event["loaded"].get<bool>() ? "loaded" : "not loaded",
                                        "command " + CommandWord(event["command"])};
    if (event.contains("error")) {
      details.push_back(Bare(event["error"]));
    }
    return details;
  }
  if (kind == "unload") {
    return {"command " + CommandWord(event["command"]), "memory " + Json(event["memory"])};
  }
  if (kind == "chat" || kind == "command") {
    return {Bare(event["player"]), Json(event["text"])};
  }
  if (kind == "notification") {
    std::vector<std::string> details = {Bare(event["player"]), ColorName(event["color"]),
                                        Json(event["text"])};
    // Both are shown as soon as one differs. The comparison is exact: 1.4 widened from a float
    // would count as different.
    if (event["scale"] != ordered_json(1.4) || event["time"] != ordered_json(10.0)) {
      details.push_back("scale " + Json(event["scale"]) + " time " + Json(event["time"]));
    }
    return details;
  }
  if (kind == "imprint") {
    return {Bare(event["dino"]), "quality " + Json(event["quality"])};
  }
  if (kind == "permissions") {
    if (event.contains("error")) {
      return {Json(event["group"]), "error: " + Bare(event["error"])};
    }
    return {Json(event["group"]), Json(event["members"]) + " members"};
  }
  if (kind == "log") {
    return {Bare(event["level"]), Bare(event["line"])};
  }
  if (kind == "expect") {
    const bool ok = event["ok"].get<bool>();
    return {ok ? "ok" : "FAILED", Bare(event["file"]) + ":" + Json(event["line"]),
            (ok ? "" : ">>> ") + Bare(event["message"])};
  }
  if (kind == "lookup") {
    std::vector<std::string> details = {Bare(event["name"])};
    if (event.contains("object")) {
      details.push_back("of " + Bare(event["object"]));
    }
    return details;
  }
  if (kind == "call") {
    std::vector<std::string> details = {Bare(event["name"])};
    if (event.contains("object")) {
      details.push_back(Bare(event["object"]));
    }
    details.push_back(Json(event["args"]));
    if (event.contains("result")) {
      details.push_back("-> " + Bare(event["result"]));
    }
    return details;
  }
  std::vector<std::string> details;
  for (const auto& [key, value] : event.items()) {
    // TranscriptLine has already printed these two.
    if (key != "event" && key != "t") {
      details.push_back(key + " " + Bare(value));
    }
  }
  return details;
}

}  // namespace

std::string TranscriptLine(const Event& event) {
  const std::string kind = event["event"].get<std::string>();
  if (kind == "echo") {
    return event["text"].get<std::string>();
  }
  // Twelve places fit "notification" exactly; a longer kind would push its details out of the
  // column.
  std::string line = fmt::format("[{:6.1f}s] {:<12}", event["t"].get<double>(), kind);
  for (const std::string& detail : Details(event)) {
    line += "  " + detail;
  }
  return line;
}

}  // namespace sandbox::cli
