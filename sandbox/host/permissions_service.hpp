#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/fstring.hpp"

// What the stand-in permissions library asks the host it belongs to.
namespace sandbox {

struct GroupAnswer {
  std::vector<std::uint64_t> members;
  // Set in the throwing mode: why nothing is returned.
  std::optional<std::string> failure;
};

// The running session's answer for `group`, reported as a `permissions` event.
GroupAnswer AnswerGroupMembers(const FString& group);

}  // namespace sandbox
