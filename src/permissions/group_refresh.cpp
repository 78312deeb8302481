#include "permissions/group_refresh.hpp"

#include <cstdint>
#include <exception>

#include "config/plugin_settings.hpp"
#include "host/host_api.hpp"
#include "permissions/member_lists.hpp"
#include "permissions/permissions_binding.hpp"
#include "plugin/logger.hpp"
#include "plugin/resident_library.hpp"

namespace cradlebond {
namespace {

constexpr int kRefreshIntervalSeconds = 30;

// The permissions plugin is called without the lock, so that a membership test on the chat
// thread never waits for it; only the copy into a list is made under the lock. Each block
// releases the lock, then the returned array, then the name.
void RefreshBothLists(Permissions::GetGroupMembersFunction get_group_members) {
  {
    const FString admins("Admins");
    const TArray<std::uint64_t> returned = get_group_members(admins);
    MutexLock lock(MemberListLock);
    ReplaceMembers(AdminMembers, returned);
  }
  {
    const TArray<std::uint64_t> returned = get_group_members(PluginSettings.AllowedGroup);
    MutexLock lock(MemberListLock);
    ReplaceMembers(AllowedGroupMembers, returned);
  }
}

}  // namespace

void StartGroupRefresh() {
  API::Timer::Get().RecurringExecuteInternal(ResidentLibrary::MakeTask(&RefreshGroupMembers),
                                             kRefreshIntervalSeconds, -1, true);
}

void RefreshGroupMembers() {
  // The binding outlives the handlers below: an exception thrown by the permissions plugin
  // may need its code until it is destroyed.
  const PermissionsBinding permissions;
  if (permissions.GetGroupMembers() == nullptr) {
    LogWarning("Group members not refreshed: cannot bind {}: {}. Trying again at the next refresh.",
               permissions.LibraryName(), permissions.Error());
    return;
  }
  // An exception must not reach the host's timer, which may end the server for it.
  try {
    RefreshBothLists(permissions.GetGroupMembers());
  } catch (const std::exception& error) {
    LogWarning(
        "Group members not refreshed: GetGroupMembers of {} failed: {}. Lists not yet refreshed "
        "keep their members until the next refresh.",
        permissions.LibraryName(), error.what());
  } catch (...) {
    LogWarning(
        "Group members not refreshed: GetGroupMembers of {} failed with an unknown exception. "
        "Lists not yet refreshed keep their members until the next refresh.",
        permissions.LibraryName());
  }
}

}  // namespace cradlebond
