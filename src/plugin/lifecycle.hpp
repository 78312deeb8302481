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

// The host's stop hook, which it calls before it unloads the library, on the unloading thread and
// outside the system loader's lock: the load ends here, waiting for a step or a chat command that
// is running, so that nothing waits inside that lock. Once it has run, the detach has nothing
// left to end.
void OnHostStop();

// The library's detach: ends the load where no stop hook came (a host that does not call it,
// the end of the process). `process_ending`: the process is ending and its other threads are
// gone already.
void OnLibraryDetach(bool process_ending);

}  // namespace cradlebond
