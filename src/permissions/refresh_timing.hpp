#pragma once

namespace cradlebond {

// The host's timer runs the refresh's start this long after the plugin's start, and the start
// asks it to refresh every interval from then on, so the first refresh comes one interval
// later still: the server's own start is busy, and the permissions plugin may not have loaded
// its groups before.
inline constexpr int kFirstRefreshDelaySeconds = 30;
inline constexpr int kRefreshIntervalSeconds = 30;
inline constexpr int kFirstRefreshSeconds = kFirstRefreshDelaySeconds + kRefreshIntervalSeconds;

}  // namespace cradlebond
