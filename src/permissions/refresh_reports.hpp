#pragma once

#include <cstdint>
#include <string_view>

namespace cradlebond {

// Why a refresh failed, as far as the owner's remedy goes.
enum class RefreshFailureKind {
  kGameMember,       // the game lacks one of the allocator's members: a game update
  kMemory,           // the game's allocator or the heap is out of memory
  kMalformedAnswer,  // the permissions plugin answered with an array its storage does not back
  kCannotBind,       // the permissions plugin is not loaded
  kThrew,            // the permissions plugin threw
};

// A failure of one kind is warned of at most once in this many refreshes: an hour of them.
inline constexpr int kRefreshesBetweenWarnings = 120;

// What the log hears of the refreshes. They run every kRefreshIntervalSeconds, and a permissions
// plugin that stays away would otherwise fill the server's log with one warning each time: a
// warning when refreshes start failing, with why and what to do; an info record when one works
// again after that warning; a new warning when they fail after having worked, unless one of the
// same kind was written less than kRefreshesBetweenWarnings refreshes before, so that a plugin
// that fails every other refresh is not one warning a minute. The warning after such a pause
// says how many refreshes failed in that way meanwhile. Each refresh ends in one of the two calls.
void ReportRefreshFailed(RefreshFailureKind kind, std::string_view reason, std::string_view advice);
void ReportRefreshWorked();

// After a refresh of the group of the group rule, while the rule is on: a group without a
// member leaves imprinting to admins, most often because its name is not the one the
// permissions plugin knows. Warned of once a load; the first refresh after that which finds
// members says so, once.
void ReportGroupMembers(std::string_view quoted_group, std::int32_t members);

// How the last refresh that ended went, and when (seconds since the epoch, system time).
enum class RefreshOutcome { kNone, kWorked, kFailed };
struct LastRefresh {
  RefreshOutcome outcome = RefreshOutcome::kNone;
  std::int64_t at_seconds = 0;
};
LastRefresh LastRefreshEnded();

}  // namespace cradlebond
