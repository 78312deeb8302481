#pragma once

#include "config/read_config.hpp"
#include "resident/resident_handle.hpp"

namespace cradlebond {

// The console and RCON commands an owner types: each word is registered for both, at the start,
// and removed at the stop. Each callback is made by the resident library when there is one.
void RegisterServerCommands(const ResidentHandle* resident);
// Removes the commands that RegisterServerCommands registered in this load; never called from
// inside one of them, since the host walks those lists while it calls them.
void RemoveServerCommands();

// What the start read, for the status: the file's state and when it was read.
void NoteConfigRead(ConfigFileState state);

}  // namespace cradlebond
