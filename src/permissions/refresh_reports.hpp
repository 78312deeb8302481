#pragma once

#include <string_view>

namespace cradlebond {

// What the log hears of the refreshes. They run every kRefreshIntervalSeconds, and a permissions
// plugin that stays away would otherwise fill the server's log with one warning each time: a
// warning when refreshes start failing, with why and what to do; an info record when one works
// again; a new warning only when they fail after having worked.
void ReportRefreshFailed(std::string_view reason, std::string_view advice);
void ReportRefreshWorked();

}  // namespace cradlebond
