// The plugin's start runs from the library's attach, its shutdown from the host's stop hook or,
// where none came, from the library's detach. Every process-wide value they use is marked to be
// built before these hooks and released after them.
#include <string_view>

#include "host/host_api.hpp"
#include "platform/library_entry.hpp"
#include "plugin/lifecycle.hpp"

namespace {
const cradlebond::platform::LibraryHooks library_hooks{
    {&cradlebond::OnLibraryAttach, &cradlebond::OnLibraryDetach}};
}  // namespace

// The library's one export (cmake/plugin.map, cmake/plugin.def), which the host finds by name.
extern "C" void Plugin_Unload() { cradlebond::OnHostStop(); }
static_assert(std::string_view(ArkApi::kPluginStopHook) == "Plugin_Unload");
