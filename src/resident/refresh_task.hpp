#pragma once

#include <functional>

#include "resident/resident_interface.hpp"

namespace cradlebond::resident {

// The refresh's call sequence, run by the host's timer: bind the permissions library the host
// has loaded, then for "Admins" and for the configured group let the plugin make the name, ask
// the permissions plugin, and hand the answer to the plugin. Only this library's code is on the
// thread's stack while the permissions plugin runs; an answer that arrives after the load has
// ended is freed here, through the game's allocator, without entering the plugin.
void MakeRefreshTask(const RefreshSteps* steps, const char* library, const char* symbol,
                     std::function<void()>* task);

}  // namespace cradlebond::resident
