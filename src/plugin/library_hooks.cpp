// The plugin's start and shutdown run from the library's attach and detach. Every process-wide
// value they use is marked to be built before these hooks and released after them.
#include "platform/library_entry.hpp"
#include "plugin/lifecycle.hpp"

namespace {
const platform::LibraryHooks library_hooks{
    {&cradlebond::OnLibraryAttach, &cradlebond::OnLibraryDetach}};
}  // namespace
