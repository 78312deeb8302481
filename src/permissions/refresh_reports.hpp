#pragma once

#include <cstdint>
#include <string_view>

namespace cradlebond {

// What the log hears of the refreshes. They run every kRefreshIntervalSeconds, and a permissions
// plugin that stays away would otherwise fill the server's log with one warning each time: a
// warning when refreshes start failing, with why and what to do; an info record when one works
// again; a new warning only when they fail after having worked.
void ReportRefreshFailed(std::string_view reason, std::string_view advice);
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
