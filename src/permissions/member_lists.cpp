#include "permissions/member_lists.hpp"

#include <cstddef>
#include <utility>

#include "common/process_value_ranks.hpp"
#include "config/settings.hpp"
#include "host/fmemory.hpp"
#include "platform/library_entry.hpp"
#include "platform/value_scan.hpp"

PROCESS_VALUES_FROM(CRADLEBOND_RANK_MEMBER_LIST_LOCK)

namespace cradlebond {

Mutex MemberListLock PROCESS_VALUE(CRADLEBOND_RANK_MEMBER_LIST_LOCK);
TArray<std::uint64_t> AdminMembers PROCESS_VALUE(CRADLEBOND_RANK_ADMIN_MEMBERS);
TArray<std::uint64_t> AllowedGroupMembers PROCESS_VALUE(CRADLEBOND_RANK_ALLOWED_GROUP_MEMBERS);

namespace {

// Every id from the first to the last, several at a time with vector compares.
bool Contains(const TArray<std::uint64_t>& list, std::uint64_t player_id) {
  return platform::ContainsValue(list.GetData(), static_cast<std::size_t>(list.Num()), player_id);
}

}  // namespace

bool IsAdminMember(std::uint64_t player_id) {
  // An owner who names no admin group wants no one to pass the rules, whatever the permissions
  // plugin answers for the empty name.
  if (PluginSettings.AdminGroup && PluginSettings.AdminGroup->Count() == 0) {
    return false;
  }
  MutexLock lock(MemberListLock);
  return Contains(AdminMembers, player_id);
}

bool PassesGroupRule(std::uint64_t player_id) {
  if (!PluginSettings.RequireGroupToImprint) {
    return true;
  }
  MutexLock lock(MemberListLock);
  return Contains(AllowedGroupMembers, player_id);
}

// The new storage is taken before the old is given back, and every allocator member is found
// before either, so that a failure (no memory, a member a game update renamed) leaves the list
// as it was: an admin must not lose their rights to a refresh that could not finish.
void ReplaceMembers(TArray<std::uint64_t>& list, const TArray<std::uint64_t>& returned) {
  FMemory::RequireAll();
  TArray<std::uint64_t> fresh;
  fresh.Append(returned.GetData(), returned.Num());
  list.Empty();
  list = std::move(fresh);
}

}  // namespace cradlebond
