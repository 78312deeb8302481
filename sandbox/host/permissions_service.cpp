#include "sandbox/host/permissions_service.hpp"

#include "platform/dynamic_library.hpp"
#include "sandbox/host/fstring_text.hpp"
#include "sandbox/host/running_session.hpp"
#include "sandbox/platform/system_files.hpp"

namespace sandbox {

GroupAnswer AnswerGroupMembers(const FString& group) {
  Session& session = RunningSession("Permissions::GetGroupMembers");
  session.NoteQueryBegun();
  const std::string name = FStringToUtf8(group);
  std::vector<std::uint64_t> members = session.Groups().Query(name);
  if (session.PermissionsUseLoader()) {
    std::string ignored;
    platform::CloseLibrary(platform::OpenLibrary(platform::SystemLibraryFileName(), ignored));
  }
  if (session.GetPermissionsMode() == PermissionsMode::kThrowing) {
    GroupAnswer answer{{}, "the permissions plugin failed (sandbox mode throwing)"};
    session.Emit("permissions", {{"group", name}, {"error", *answer.failure}});
    return answer;
  }
  GroupAnswer answer{std::move(members), std::nullopt};
  session.Emit("permissions", {{"group", name}, {"members", answer.members.size()}});
  return answer;
}

}  // namespace sandbox
