#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/linear_color.hpp"

namespace sandbox::script {

// The two colours a notification is expected in, by the names scripts give them.
inline constexpr FLinearColor kNoticeGreen{0.0F, 1.0F, 0.0F, 0.0F};
inline constexpr FLinearColor kNoticeRed{1.0F, 0.0F, 0.0F, 0.0F};

bool SameColor(const FLinearColor& a, const FLinearColor& b);
// "green" or "red" for those two; any other colour as (r, g, b, a).
std::string ColorName(const FLinearColor& color);
// The colour of a notification event's "color" field; none when it is not four numbers.
std::optional<FLinearColor> EventColor(const nlohmann::ordered_json& color);

}  // namespace sandbox::script
