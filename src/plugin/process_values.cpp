// The plugin's process-wide values, defined in one unit because C++ orders the construction of
// static values only within a unit: they are built in the order written here and released in
// the reverse order, and the library hooks come last, so that the start runs after every value
// exists and the stop runs before any is released. The logger holder is made during the start
// and so is released first of all.
#include <nlohmann/json.hpp>

#include "config/plugin_settings.hpp"
#include "permissions/member_lists.hpp"
#include "platform/library_entry.hpp"

namespace cradlebond {

nlohmann::json ConfigDocument;
Mutex MemberListLock;
TArray<std::uint64_t> AdminMembers;
TArray<std::uint64_t> AllowedGroupMembers;
// Holds AllowedGroup before ImprintCommand, so ImprintCommand is released first.
Settings PluginSettings;

}  // namespace cradlebond

namespace {
const platform::LibraryHooks library_hooks;
}  // namespace
