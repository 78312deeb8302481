// The stand-in permissions plugin: group members as the sandbox's group table lists them.
#include <stdexcept>

#include "host/permissions_api.hpp"
#include "sandbox/host/permissions_service.hpp"

namespace Permissions {

TArray<std::uint64_t> GetGroupMembers(const FString& group) {
  const sandbox::GroupAnswer answer = sandbox::AnswerGroupMembers(group);
  if (answer.failure) {
    throw std::runtime_error(*answer.failure);
  }
  return sandbox::MembersArray(answer);
}

}  // namespace Permissions
