#pragma once

#include "resident/resident_handle.hpp"

namespace cradlebond {

// Run once by the host's timer kFirstRefreshDelaySeconds after the start (refresh_timing.hpp):
// hands the timer the refresh, which the host runs at once on a thread of its own and then
// kRefreshIntervalSeconds after each run has ended, for as long as the server runs, past this
// load's end too (the task then finds its load ended and returns). Each run asks the
// permissions plugin for "Admins" and then for the configured group and replaces the cached lists;
// the resident library makes the calls, and this plugin's part is a few short steps
// (group_refresh.cpp). Failures are reported on the plugin's logger and leave the lists usable; the
// next run tries again.
void StartGroupRefresh(const ResidentHandle& resident);
// One refresh more, at once, on a thread of its own: after a reload changed a group.
void RefreshGroupsNow(const ResidentHandle& resident);

// The plugin's steps of a refresh, as the resident library calls them on the refresh's thread.
const resident::RefreshSteps& GroupRefreshSteps();

}  // namespace cradlebond
