#include "permissions/group_refresh.hpp"

#include <cstdint>
#include <exception>

#include "config/plugin_settings.hpp"
#include "host/host_api.hpp"
#include "permissions/member_lists.hpp"
#include "permissions/permissions_binding.hpp"
#include "platform/dynamic_library.hpp"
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
    MutexLockAfterOthers lock(MemberListLock);
    ReplaceMembers(AdminMembers, returned);
  }
  {
    const TArray<std::uint64_t> returned = get_group_members(PluginSettings.AllowedGroup);
    MutexLockAfterOthers lock(MemberListLock);
    ReplaceMembers(AllowedGroupMembers, returned);
  }
}

}  // namespace

void StartGroupRefresh() {
  API::Timer::Get().RecurringExecuteInternal(
      ResidentLibrary::MakeBindingTask(&RefreshGroupMembers, PermissionsBinding::LibraryName(),
                                       platform::GetGroupMembersSymbol()),
      kRefreshIntervalSeconds, -1, true);
}

void RefreshGroupMembers(void* get_group_members, const char* bind_error) {
  // The task keeps the library bound until this returns: an exception thrown by the
  // permissions plugin may need its code until the handlers below are done with it.
  const PermissionsBinding permissions(get_group_members, bind_error);
  if (permissions.GetGroupMembers() == nullptr) {
    LogWarning("Group members not refreshed: cannot bind {}: {}. Trying again at the next refresh.",
               PermissionsBinding::LibraryName(), permissions.Error());
    return;
  }
  // An exception must not reach the host's timer, which may end the server for it.
  try {
    RefreshBothLists(permissions.GetGroupMembers());
  } catch (const std::exception& error) {
    LogWarning(
        "Group members not refreshed: GetGroupMembers of {} failed: {}. Lists not yet refreshed "
        "keep their members until the next refresh.",
        PermissionsBinding::LibraryName(), error.what());
  } catch (...) {
    LogWarning(
        "Group members not refreshed: GetGroupMembers of {} failed with an unknown exception. "
        "Lists not yet refreshed keep their members until the next refresh.",
        PermissionsBinding::LibraryName());
  }
}

}  // namespace cradlebond
