#include "permissions/member_lists.hpp"

#include "config/plugin_settings.hpp"

namespace cradlebond {
namespace {

bool Contains(const TArray<std::uint64_t>& list, std::uint64_t player_id) {
  for (const std::uint64_t member : list) {
    if (member == player_id) {
      return true;
    }
  }
  return false;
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
