#include "sandbox/program/json_lines.hpp"

namespace sandbox::program {

std::string JsonLine(const Event& event) {
  // Texts from the plugin need not be UTF-8; a bad byte must not cost the event.
  return event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace sandbox::program
