/*
 * Compares, names and parses the colours of notifications for scripts.
 */
#include "sandbox/script/notice_color.hpp"

#include <fmt/format.h>

namespace sandbox::script {
// Compares exactly, alpha included. The named colours have alpha 0, so (0, 1, 0, 1) is not "green"
// and is printed as numbers.
bool SameColor(const FLinearColor& a, const FLinearColor& b) {
  return a.R == b.R && a.G == b.G && a.B == b.B && a.A == b.A;
}

std::string ColorName(const FLinearColor& color) {
  if (SameColor(color, kNoticeGreen)) {
    return "green";
  }
  if (SameColor(color, kNoticeRed)) {
    return "red";
  }
  return fmt::format("({}, {}, {}, {})", color.R, color.G, color.B, color.A);
}

std::optional<FLinearColor> EventColor(const nlohmann::ordered_json& color) {
  if (!color.is_array() || color.size() != 4) {
    return std::nullopt;
  }
  // Checks all four channels before any is converted, since get<float> throws on a value of
  // another type. Integers pass too.
  for (const auto& channel : color) {
    if (!channel.is_number()) {
      return std::nullopt;
    }
  }
  return FLinearColor{color[0].get<float>(), color[1].get<float>(), color[2].get<float>(),
                      color[3].get<float>()};
}

}  // namespace sandbox::script
