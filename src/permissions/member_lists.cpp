#include "permissions/member_lists.hpp"

#include <algorithm>
#include <utility>

#include "common/process_value_ranks.hpp"
#include "config/settings.hpp"
#include "host/fmemory.hpp"
#include "platform/library_entry.hpp"
#include "platform/processor_hints.hpp"

CRADLEBOND_PROCESS_VALUES_FROM(CRADLEBOND_RANK_MEMBER_LIST_LOCK)

namespace cradlebond {

Mutex MemberListLock CRADLEBOND_PROCESS_VALUE(CRADLEBOND_RANK_MEMBER_LIST_LOCK);
TArray<std::uint64_t> AdminMembers CRADLEBOND_PROCESS_VALUE(CRADLEBOND_RANK_ADMIN_MEMBERS);
TArray<std::uint64_t> AllowedGroupMembers
    CRADLEBOND_PROCESS_VALUE(CRADLEBOND_RANK_ALLOWED_GROUP_MEMBERS);

namespace {

// Where a list lives: naming it needs no lock, reading or writing it does.
TArray<std::uint64_t>* Place(resident::MemberGroup list) noexcept {
  return list == resident::MemberGroup::kAdmins ? &AdminMembers : &AllowedGroupMembers;
}

TArray<std::uint64_t>& Members(resident::MemberGroup list) CRADLEBOND_REQUIRES(MemberListLock) {
  return *Place(list);
}

bool Contains(resident::MemberGroup list, std::uint64_t player_id)
    CRADLEBOND_EXCLUDES(MemberListLock) {
  MutexLock lock(MemberListLock);
  const TArray<std::uint64_t>& members = Members(list);
  return std::binary_search(members.begin(), members.end(), player_id);
}

}  // namespace

bool IsAdminMember(std::uint64_t player_id) {
  // An owner who names no admin group wants no one to pass the rules, whatever the permissions
  // plugin answers for the empty name.
  if (PluginSettings.AdminGroup && PluginSettings.AdminGroup->Count() == 0) {
    return false;
  }
  return Contains(resident::MemberGroup::kAdmins, player_id);
}

MemberCounts CountMembers() {
  MutexLock lock(MemberListLock);
  return {AdminMembers.Num(), AllowedGroupMembers.Num()};
}

bool PassesGroupRule(std::uint64_t player_id) {
  if (!PluginSettings.RequireGroupToImprint) {
    return true;
  }
  return Contains(resident::MemberGroup::kAllowed, player_id);
}

// Every allocator member is found before the first block is taken, so that a failure (no memory,
// a member a game update renamed) leaves the list as it was: an admin must not lose their rights
// to a refresh that could not finish.
TArray<std::uint64_t> SortedMembers(const TArray<std::uint64_t>& returned) {
  FMemory::RequireAll();
  TArray<std::uint64_t> sorted;
  sorted.Append(returned.GetData(), returned.Num());
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

TArray<std::uint64_t> ExchangeMembers(resident::MemberGroup list, TArray<std::uint64_t> sorted) {
  std::swap(Members(list), sorted);
  return sorted;
}

void FetchForExchange(resident::MemberGroup list) noexcept {
  platform::PrefetchForWrite(Place(list));
}

void ReplaceMembers(resident::MemberGroup list, TArray<std::uint64_t> sorted) {
  FetchForExchange(list);
  TArray<std::uint64_t> old;
  MutexLock lock(MemberListLock);
  old = ExchangeMembers(list, std::move(sorted));
}

}  // namespace cradlebond
