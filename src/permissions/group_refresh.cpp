#include "permissions/group_refresh.hpp"

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <new>
#include <string>

#include "common/owner_advice.hpp"
#include "common/shown_text.hpp"
#include "config/setting_text.hpp"
#include "config/settings.hpp"
#include "host/fmemory.hpp"
#include "host/game_members.hpp"
#include "host/host_api.hpp"
#include "host/permissions_api.hpp"
#include "permissions/member_lists.hpp"
#include "permissions/refresh_reports.hpp"
#include "permissions/refresh_timing.hpp"
#include "platform/dynamic_library.hpp"
#include "resident/resident_handle.hpp"

namespace cradlebond {
namespace {

// What the owner can do about a failed refresh, by its cause.
constexpr const char* kOutOfMemoryAdvice = "The game's allocator is out of memory.";
constexpr const char* kPermissionsPluginAdvice = "See the permissions plugin's own records.";
constexpr const char* kMalformedAnswerAdvice =
    "The permissions plugin is faulty: update it, or see its own records.";

std::string PermissionsLibraryName() { return platform::LibraryFileName("Permissions"); }

// The steps are entered from the resident library through a C interface, which no exception
// may cross.

// The admin group's default is built anew at each refresh. A configured group is a copy:
// the permissions plugin may still be reading the name after this library has unloaded, and
// the resident library frees the copy then. The name is the refresh's first block: without one
// of the allocator's members the answers could not be copied or given back, so the refresh ends
// before it takes any.
bool GroupName(resident::MemberGroup group, FString* name) noexcept {
  try {
    FMemory::RequireAll();
    MutexLock lock(SettingsLock);
    if (group == resident::MemberGroup::kAllowed) {
      *name = FString(PluginSettings.AllowedGroup);
    } else if (PluginSettings.AdminGroup) {
      *name = FString(*PluginSettings.AdminGroup);
    } else {
      *name = FString(kDefaultAdminGroup);
    }
    return true;
  } catch (const game::MissingMember& missing) {
    ReportRefreshFailed(RefreshFailureKind::kGameMember, missing.what(), kGameUpdateAdvice);
    return false;
  } catch (const std::exception& error) {
    ReportRefreshFailed(RefreshFailureKind::kMemory,
                        fmt::format("cannot make the group name: {}", error.what()),
                        kOutOfMemoryAdvice);
    return false;
  }
}

// An empty name has the start's warning; without the rule the group decides nothing.
void ReportAllowedGroupMembers(std::int32_t members) {
  std::string quoted;
  {
    MutexLock lock(SettingsLock);
    if (!PluginSettings.RequireGroupToImprint || PluginSettings.AllowedGroup.Count() == 0) {
      return;
    }
    quoted = QuotedSettingText(PluginSettings.AllowedGroup);
  }
  ReportGroupMembers(quoted, members);
}

// An answer is another plugin's record: a count that its storage does not back would be read
// past the block's end, or through null.
bool WellFormed(const TArray<std::uint64_t>& members) {
  return members.Num() >= 0 && members.Num() <= members.Max() &&
         (members.Num() == 0 || members.GetData() != nullptr);
}

// The permissions plugin was asked without the lock, so that a membership test on the chat
// thread never waits for it. The new list is built and sorted without it too, and the old one
// given back after it: a test waits at most for two arrays to change places, whatever the
// group's size.
bool ReplaceGroup(resident::MemberGroup group, const TArray<std::uint64_t>* members) noexcept {
  try {
    if (!WellFormed(*members)) {
      ReportRefreshFailed(
          RefreshFailureKind::kMalformedAnswer,
          fmt::format("GetGroupMembers of {} answered with a malformed array (count {}, "
                      "capacity {}, {})",
                      PermissionsLibraryName(), members->Num(), members->Max(),
                      members->GetData() == nullptr ? "no storage" : "storage"),
          kMalformedAnswerAdvice);
      return false;
    }
    ReplaceMembers(group, SortedMembers(*members));
    if (group == resident::MemberGroup::kAllowed) {
      ReportAllowedGroupMembers(members->Num());
    }
    return true;
  } catch (const game::MissingMember& missing) {
    ReportRefreshFailed(RefreshFailureKind::kGameMember,
                        fmt::format("cannot copy the members: {}", missing.what()),
                        kGameUpdateAdvice);
    return false;
  } catch (const std::bad_alloc&) {
    ReportRefreshFailed(RefreshFailureKind::kMemory,
                        fmt::format("cannot copy the {} members", members->Num()),
                        kOutOfMemoryAdvice);
    return false;
  } catch (const std::exception& error) {
    ReportRefreshFailed(RefreshFailureKind::kMemory,
                        fmt::format("cannot copy the members: {}", error.what()),
                        kOutOfMemoryAdvice);
    return false;
  }
}

void Failed(resident::RefreshFailure failure, const char* detail) noexcept {
  try {
    switch (failure) {
      case resident::RefreshFailure::kCannotBind:
        ReportRefreshFailed(
            RefreshFailureKind::kCannotBind,
            fmt::format("cannot bind {}: {}", PermissionsLibraryName(), QuotedInRecord(detail)),
            "Install the permissions plugin; Cradlebond uses it once the server "
            "has loaded it, and never loads it itself.");
        break;
      case resident::RefreshFailure::kThrew:
        // The text is the permissions plugin's: of any length, and holding anything.
        ReportRefreshFailed(RefreshFailureKind::kThrew,
                            fmt::format("GetGroupMembers of {} failed: {}",
                                        PermissionsLibraryName(), QuotedInRecord(detail)),
                            kPermissionsPluginAdvice);
        break;
      case resident::RefreshFailure::kThrewUnknown:
        ReportRefreshFailed(RefreshFailureKind::kThrew,
                            fmt::format("GetGroupMembers of {} failed with an unknown exception",
                                        PermissionsLibraryName()),
                            kPermissionsPluginAdvice);
        break;
    }
  } catch (...) {
    // Logging itself failed (out of memory); nothing is left to tell.
  }
}

void Succeeded() noexcept {
  try {
    ReportRefreshWorked();
  } catch (...) {
    // As above.
  }
}

// Read by the resident library's tasks only while this load is current.
constexpr resident::RefreshSteps kRefreshSteps{&GroupName, &ReplaceGroup, &Failed, &Succeeded};

}  // namespace

const resident::RefreshSteps& GroupRefreshSteps() { return kRefreshSteps; }

void RefreshGroupsNow(const ResidentHandle& resident) {
  API::Timer::Get().RecurringExecute(
      resident.MakeRefreshTask(kRefreshSteps, PermissionsLibraryName(),
                               Permissions::kGetGroupMembersSymbol),
      0, 1, true);
}

void StartGroupRefresh(const ResidentHandle& resident) {
  API::Timer::Get().RecurringExecute(
      resident.MakeRefreshTask(kRefreshSteps, PermissionsLibraryName(),
                               Permissions::kGetGroupMembersSymbol),
      kRefreshIntervalSeconds, -1, true);
}

}  // namespace cradlebond
