#include "sandbox/check_config/shown_value.hpp"

#include <fmt/format.h>

#include <string_view>
#include <utility>
#include <vector>

#include "host/text_units.hpp"
#include "sandbox/check_config/text_encoding.hpp"

namespace sandbox::check_config {

using nlohmann::json;

std::string WithoutDelOrC1(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const bool c1 = byte == 0xC2 && at + 1 < text.size() &&
                    static_cast<unsigned char>(text[at + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[at + 1]) < 0xA0;
    if (byte == 0x7F || c1) {
      out += fmt::format("\\u{:04X}", c1 ? static_cast<unsigned char>(text[++at]) : byte);
    } else {
      out += text[at];
    }
  }
  return out;
}

namespace {

std::string Dumped(const json& value) {
  return WithoutDelOrC1(value.dump(-1, ' ', false, json::error_handler_t::replace));
}

// The last place at or before `limit` where a cut leaves every UTF-8 character whole.
std::size_t CharacterStart(std::string_view text, std::size_t limit) {
  std::size_t cut = limit;
  while (cut > 0 && IsUtf8Continuation(text[cut])) {
    --cut;
  }
  return cut;
}

std::string Mark(std::size_t left_out) { return fmt::format("... ({} more bytes)", left_out); }

// Writes the value's JSON into `out` until it holds more than `limit` bytes. Containers are
// walked with a stack of their own, so the depth of the value costs memory, not the call stack.
void DumpBounded(const json& value, std::size_t limit, std::string& out) {
  struct Open {
    const json* container;
    json::const_iterator next;
  };
  std::vector<Open> open;
  const json* current = &value;
  while (out.size() <= limit) {
    if (current != nullptr) {
      if (current->is_object() || current->is_array()) {
        out += current->is_object() ? '{' : '[';
        open.push_back({current, current->cbegin()});
      } else {
        out += Dumped(*current);
      }
      current = nullptr;
      continue;
    }
    if (open.empty()) {
      return;
    }
    Open& top = open.back();
    if (top.next == top.container->cend()) {
      out += top.container->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (top.next != top.container->cbegin()) {
      out += ',';
    }
    if (top.container->is_object()) {
      out += Dumped(json(top.next.key())) + ':';
    }
    current = &*top.next;
    ++top.next;
  }
}

// A control character from a file would act on the terminal instead of showing, and so may a
// C1 control or a byte that starts no character.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, at);
    const auto byte = static_cast<unsigned char>(text[at]);
    const bool c1 = byte == 0xC2 && length == 2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
    if (length == 0) {
      out += fmt::format("\\x{:02X}", byte);
      ++at;
    } else if (byte < 0x20 || byte == 0x7F || c1) {
      out += fmt::format("\\u{:04X}", c1 ? static_cast<unsigned char>(text[at + 1]) : byte);
      at += length;
    } else {
      out.append(text.substr(at, length));
      at += length;
    }
  }
  return out;
}

}  // namespace

std::string CutText(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) {
    return Printable(text);
  }
  const std::size_t cut = CharacterStart(text, limit);
  return Printable(text.substr(0, cut)) + Mark(text.size() - cut);
}

std::string ShownName(std::string_view name) { return Printable(name); }

std::string QuotedText(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) {
    return Dumped(json(std::string(text)));
  }
  const std::size_t cut = CharacterStart(text, limit);
  std::string quoted = Dumped(json(std::string(text.substr(0, cut))));
  quoted.pop_back();  // the closing quote: the text goes on
  return quoted + Mark(text.size() - cut);
}

std::string ShownJson(const json& value, std::size_t limit) {
  std::string out;
  DumpBounded(value, limit, out);
  if (out.size() <= limit) {
    return out;
  }
  // A single long string may have overshot; cut it like any text.
  const std::size_t cut = CharacterStart(out, limit);
  return out.substr(0, cut) + "...";
}

}  // namespace sandbox::check_config
