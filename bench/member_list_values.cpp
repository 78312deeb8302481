// The plugin's process-wide values that the membership tests read, defined here because the
// benchmark links the tests without the rest of the plugin, whose own definitions would start it.
#include "config/plugin_settings.hpp"
#include "permissions/member_lists.hpp"

namespace cradlebond {

Mutex MemberListLock;
TArray<std::uint64_t> AdminMembers;
TArray<std::uint64_t> AllowedGroupMembers;
Settings PluginSettings;

}  // namespace cradlebond
