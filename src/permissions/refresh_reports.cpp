#include "permissions/refresh_reports.hpp"

#include <atomic>
#include <chrono>

#include "common/logger.hpp"
#include "config/settings.hpp"
#include "permissions/refresh_timing.hpp"

namespace cradlebond {
namespace {

// Whether the last refresh that ended failed. Atomic: the host's timer may run two refreshes
// at once on different threads.
std::atomic<bool> failing{false};

enum class EmptyGroup { kNotSeen, kWarned, kMembersAgain };
std::atomic<EmptyGroup> empty_group{EmptyGroup::kNotSeen};

// One word, so that the status reads an outcome and its time together.
std::atomic<std::int64_t> last_refresh{0};

// The time in the high bits, the outcome in the low two.
void NoteRefreshEnded(RefreshOutcome outcome) {
  const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  last_refresh.store(now * 4 + static_cast<std::int64_t>(outcome));
}

bool Advance(EmptyGroup from, EmptyGroup to) {
  return empty_group.compare_exchange_strong(from, to);
}

}  // namespace

void ReportRefreshFailed(std::string_view reason, std::string_view advice) {
  NoteRefreshEnded(RefreshOutcome::kFailed);
  if (!failing.exchange(true)) {
    LogWarning(
        "Group members not refreshed: {}. {} The lists that were not refreshed keep their "
        "members; every refresh (each {} s) tries again, and the log says when one works.",
        reason, advice, kRefreshIntervalSeconds);
  }
}

void ReportRefreshWorked() {
  NoteRefreshEnded(RefreshOutcome::kWorked);
  if (failing.exchange(false)) {
    LogInfo("Group members refreshed again: the permissions plugin answers.");
  }
}

void ReportGroupMembers(std::string_view quoted_group, std::int32_t members) {
  if (members == 0 && Advance(EmptyGroup::kNotSeen, EmptyGroup::kWarned)) {
    LogWarning(
        "The permission group {} has no member; only admins can imprint: is the group's name "
        "right? The group rule is on, and the permissions plugin lists no one in the group that {} "
        "names. Compare the name, letter case included, with the permissions plugin's groups, or "
        "add the members "
        "there. Said once a load.",
        quoted_group, QualifiedKey(SettingOf(&Settings::AllowedGroup).key));
  } else if (members > 0 && Advance(EmptyGroup::kWarned, EmptyGroup::kMembersAgain)) {
    LogInfo("The permission group {} has members again ({}): they can imprint.", quoted_group,
            members);
  }
}

LastRefresh LastRefreshEnded() {
  const std::int64_t word = last_refresh.load();
  return {static_cast<RefreshOutcome>(word % 4), word / 4};
}

}  // namespace cradlebond
