#include "sandbox/program/json_lines.hpp"

#include "common/shown_text.hpp"

namespace sandbox::program {

std::string JsonLine(const Event& event) {
  // Texts from the plugin need not be UTF-8; a bad byte must not cost the event. What JSON
  // leaves raw and a terminal acts on (DEL, C1, bidirectional controls) is escaped as JSON
  // escapes, so the line reads back the same.
  return cradlebond::ShownText(
      event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace sandbox::program
