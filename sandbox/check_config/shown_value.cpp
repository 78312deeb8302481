#include "sandbox/check_config/shown_value.hpp"

#include <fmt/format.h>

#include <string_view>
#include <utility>
#include <vector>

#include "common/shown_text.hpp"

namespace sandbox::check_config {

using nlohmann::json;

namespace {

std::string Dumped(const json& value) {
  return cradlebond::ShownText(value.dump(-1, ' ', false, json::error_handler_t::replace));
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

}  // namespace

std::string CutText(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) {
    return cradlebond::ShownText(text);
  }
  const std::size_t cut = cradlebond::WholeCharactersWithin(text, limit);
  return cradlebond::ShownText(text.substr(0, cut)) + Mark(text.size() - cut);
}

std::string ShownName(std::string_view name) { return cradlebond::ShownText(name); }

std::string QuotedText(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) {
    return Dumped(json(std::string(text)));
  }
  const std::size_t cut = cradlebond::WholeCharactersWithin(text, limit);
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
  const std::size_t cut = cradlebond::WholeCharactersWithin(out, limit);
  return out.substr(0, cut) + "...";
}

}  // namespace sandbox::check_config
