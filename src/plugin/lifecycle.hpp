#pragma once

#include <string>

namespace cradlebond {

// The start: the logger, the configuration, then the chat command, which an empty command word
// leaves unregistered. Returns false when the configuration file ends the start, after its
// record; no command is registered then.
bool Load();

// The shutdown: removes the chat command if Load registered it.
void Unload();

// cradlebond.reload: reads the configuration file again with the start's reader. A file the
// start would refuse changes nothing, and the answer is the start's record; otherwise the new
// settings are in force at once (a changed word re-registers the chat command), a refresh runs
// at once for the groups, and the answer says what is in force. Runs on the game thread, inside
// a console or RCON command, so it never adds or removes one of those.
std::string Reload();

// The library's attach: binds the resident library, then starts. Returns false when the start
// failed, after saying why in the log; no exception leaves it.
bool OnLibraryAttach();

// The library's detach. `process_ending`: the process is ending and its other threads are gone
// already.
void OnLibraryDetach(bool process_ending);

}  // namespace cradlebond
