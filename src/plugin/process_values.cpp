// The plugin's process-wide values, defined in one unit because C++ orders the construction of
// static values only within a unit: they are built in the order written here and released in
// the reverse order, and the library hooks come last, so that the start runs after every value
// exists and the stop runs before any is released. The logger holder is made during the start
// and so is released first of all.
#include <nlohmann/json.hpp>

#include "config/plugin_settings.hpp"
#include "permissions/member_lists.hpp"
#include "platform/library_entry.hpp"
#include "plugin/lifecycle.hpp"

namespace cradlebond {

nlohmann::json ConfigDocument;
Mutex MemberListLock;
TArray<std::uint64_t> AdminMembers;
TArray<std::uint64_t> AllowedGroupMembers;
// Holds AllowedGroup before ImprintCommand, so ImprintCommand is released first.
Settings PluginSettings;

// Runs only when no other thread is left, so the member-list lock (which a thread ended while
// holding it would never release) is not taken.
void LeaveValuesToTheSystem() NO_THREAD_SAFETY_ANALYSIS {
  struct Values {
    TArray<std::uint64_t> admin_members;
    TArray<std::uint64_t> allowed_group_members;
    FString allowed_group;
    FString imprint_command;
  };
  // Never destroyed; moved from, the process-wide values hold no storage.
  [[maybe_unused]] static const Values* const left =
      new Values{std::move(AdminMembers), std::move(AllowedGroupMembers),
                 std::move(PluginSettings.AllowedGroup), std::move(PluginSettings.ImprintCommand)};
}

}  // namespace cradlebond

namespace {
const platform::LibraryHooks library_hooks;
}  // namespace
