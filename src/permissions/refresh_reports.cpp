#include "permissions/refresh_reports.hpp"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "common/logger.hpp"
#include "common/mutex.hpp"
#include "config/settings.hpp"
#include "permissions/refresh_timing.hpp"

namespace cradlebond {
namespace {

constexpr std::size_t kKinds = static_cast<std::size_t>(RefreshFailureKind::kThrew) + 1;

struct KindHistory {
  std::optional<std::uint64_t> warned_at;  // the refresh whose warning was the last of its kind
  std::uint64_t failed_since = 0;          // refreshes that failed so after that warning
};

// The host's timer may run two refreshes at once on different threads.
struct RefreshHistory {
  Mutex lock;
  std::uint64_t refreshes CRADLEBOND_GUARDED_BY(lock) = 0;
  bool failing CRADLEBOND_GUARDED_BY(lock) = false;
  bool warned_of_streak CRADLEBOND_GUARDED_BY(lock) =
      false;  // whether this streak's start was warned of
  std::array<KindHistory, kKinds> kinds CRADLEBOND_GUARDED_BY(lock){};
};

RefreshHistory history;

// Counts the refresh that failed so. The count of the refreshes that failed in the same way
// since the last warning of it when this one is warned of, nothing when it is not.
std::optional<std::uint64_t> CountIfWarned(RefreshFailureKind kind) {
  MutexLock locked(history.lock);
  const std::uint64_t refresh = ++history.refreshes;
  KindHistory& of_kind = history.kinds[static_cast<std::size_t>(kind)];
  if (history.failing) {
    ++of_kind.failed_since;
    return std::nullopt;
  }
  history.failing = true;
  history.warned_of_streak =
      !of_kind.warned_at || refresh - *of_kind.warned_at >= kRefreshesBetweenWarnings;
  if (!history.warned_of_streak) {
    ++of_kind.failed_since;
    return std::nullopt;
  }
  const std::uint64_t failed_since = of_kind.failed_since;
  of_kind = {refresh, 0};
  return failed_since;
}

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

void ReportRefreshFailed(RefreshFailureKind kind, std::string_view reason,
                         std::string_view advice) {
  NoteRefreshEnded(RefreshOutcome::kFailed);
  // Written after the history's lock is given back: a record may wait for the logging library.
  const std::optional<std::uint64_t> failed_since = CountIfWarned(kind);
  if (!failed_since) {
    return;
  }
  const std::string since =
      *failed_since == 0
          ? std::string()
          : fmt::format(
                " {} more refreshes failed so since this was last written, which is at "
                "most once in {} refreshes.",
                *failed_since, kRefreshesBetweenWarnings);
  LogWarning(
      "Group members not refreshed: {}. {} The lists that were not refreshed keep their "
      "members; every refresh (each {} s) tries again, and the log says when one works.{}",
      reason, advice, kRefreshIntervalSeconds, since);
}

void ReportRefreshWorked() {
  NoteRefreshEnded(RefreshOutcome::kWorked);
  bool warned = false;
  {
    MutexLock locked(history.lock);
    ++history.refreshes;
    warned = history.failing && history.warned_of_streak;
    history.failing = false;
  }
  if (warned) {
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
