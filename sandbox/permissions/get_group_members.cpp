// The stand-in permissions plugin: group members as the sandbox's group table lists them.
#include <stdexcept>

#include "host/permissions_api.hpp"
#include "sandbox/host/permissions_service.hpp"
#include "sandbox/host/trace.hpp"

namespace Permissions {

TArray<std::uint64_t> GetGroupMembers(const FString& group) {
  sandbox::GroupAnswer answer = sandbox::AnswerGroupMembers(group);
  if (answer.failure) {
    throw std::runtime_error(*answer.failure);
  }
  // Storage from the game allocator, as the caller gives it back there; the allocation is this
  // library's, not the plugin's, so it stays out of the trace.
  const sandbox::HostCall untraced;
  TArray<std::uint64_t> members;
  members.Reserve(static_cast<std::int32_t>(answer.members.size()));
  for (const std::uint64_t id : answer.members) {
    members.Emplace(id);
  }
  return members;
}

}  // namespace Permissions
