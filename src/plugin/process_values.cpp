#include "plugin/process_values.hpp"

#include <optional>

#include "config/settings.hpp"
#include "permissions/member_lists.hpp"

namespace cradlebond {

// Runs only when no other thread is left, so the member-list lock (which a thread ended while
// holding it would never release) is not taken.
void LeakValuesAtProcessExit() CRADLEBOND_NO_THREAD_SAFETY_ANALYSIS {
  struct Values {
    TArray<std::uint64_t> admin_members;
    TArray<std::uint64_t> allowed_group_members;
    FString allowed_group;
    FString imprint_command;
    std::optional<FString> admin_group;
  };
  // Never destroyed; moved from, the process-wide values hold no storage.
  [[maybe_unused]] static const Values* const left =
      new Values{std::move(AdminMembers), std::move(AllowedGroupMembers),
                 std::move(PluginSettings.AllowedGroup), std::move(PluginSettings.ImprintCommand),
                 std::move(PluginSettings.AdminGroup)};
}

}  // namespace cradlebond
