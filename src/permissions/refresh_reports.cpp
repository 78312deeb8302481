#include "permissions/refresh_reports.hpp"

#include <atomic>

#include "common/logger.hpp"
#include "permissions/refresh_timing.hpp"

namespace cradlebond {
namespace {

// Whether the last refresh that ended failed. Atomic: the host's timer may run two refreshes
// at once on different threads.
std::atomic<bool> failing{false};

}  // namespace

void ReportRefreshFailed(std::string_view reason, std::string_view advice) {
  if (!failing.exchange(true)) {
    LogWarning(
        "Group members not refreshed: {}. {} The lists that were not refreshed keep their "
        "members; every refresh (each {} s) tries again, and the log says when one works.",
        reason, advice, kRefreshIntervalSeconds);
  }
}

void ReportRefreshWorked() {
  if (failing.exchange(false)) {
    LogInfo("Group members refreshed again: the permissions plugin answers.");
  }
}

}  // namespace cradlebond
