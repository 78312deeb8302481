#pragma once

namespace cradlebond {

// Run once by the host's timer 30 seconds after the start: asks the timer to run
// RefreshGroupMembers every 30 seconds from then on.
void StartGroupRefresh();

// Fetches "Admins" and then the configured group from the permissions plugin and replaces the
// cached lists. `get_group_members` is the plugin's function as this run's task bound it, or
// null with the reason in `bind_error`. Failures are reported on the plugin's logger and leave the
// lists usable; the next run tries again.
void RefreshGroupMembers(void* get_group_members, const char* bind_error);

}  // namespace cradlebond
