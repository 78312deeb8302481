#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/fstring.hpp"
#include "host/tarray.hpp"
#include "sandbox/host/session.hpp"

// What the stand-in permissions library asks the host it belongs to.
namespace sandbox {

struct GroupAnswer {
  std::vector<std::uint64_t> members;
  // Set in the throwing mode: why nothing is returned.
  std::optional<std::string> failure;
  PermissionsCorruption corruption = PermissionsCorruption::kOff;
};

// The running session's answer for `group`, reported as a `permissions` event.
GroupAnswer AnswerGroupMembers(const FString& group);

// The answer as the array handed to the caller, its storage from the game allocator, malformed
// as `answer.corruption` says.
TArray<std::uint64_t> MembersArray(const GroupAnswer& answer);

}  // namespace sandbox
