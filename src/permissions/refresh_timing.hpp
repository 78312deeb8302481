#pragma once

namespace cradlebond {

// The host's timer runs the refresh's start this long after the plugin's start, at the game's
// next once-a-second tick: the server's own start is busy, and the permissions plugin may not
// have loaded its groups before. The start hands the host the recurring refresh, which the host
// runs at once on a thread of its own and, after each run has ended, again one interval later.
// So the first refresh comes kFirstRefreshSeconds after the start, and each later one an
// interval plus the refresh's own time after the one before.
inline constexpr int kFirstRefreshDelaySeconds = 30;
inline constexpr int kRefreshIntervalSeconds = 30;
inline constexpr int kFirstRefreshSeconds = kFirstRefreshDelaySeconds;

}  // namespace cradlebond
