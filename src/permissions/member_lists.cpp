#include "permissions/member_lists.hpp"

#include <cstddef>

#include "config/settings.hpp"
#include "platform/library_entry.hpp"
#include "platform/value_scan.hpp"

namespace cradlebond {

Mutex MemberListLock PROCESS_VALUE(2);
TArray<std::uint64_t> AdminMembers PROCESS_VALUE(3);
TArray<std::uint64_t> AllowedGroupMembers PROCESS_VALUE(4);

namespace {

// Every id from the first to the last, several at a time with vector compares.
bool Contains(const TArray<std::uint64_t>& list, std::uint64_t player_id) {
  return platform::ContainsValue(list.GetData(), static_cast<std::size_t>(list.Num()), player_id);
}

}  // namespace

bool IsAdminMember(std::uint64_t player_id) {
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

void ReplaceMembers(TArray<std::uint64_t>& list, const TArray<std::uint64_t>& returned) {
  list.Empty();
  list.Append(returned.GetData(), returned.Num());
}

}  // namespace cradlebond
