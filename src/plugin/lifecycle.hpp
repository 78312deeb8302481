#pragma once

namespace cradlebond {

// The start: the logger, the configuration, then the chat command, which an empty command word
// leaves unregistered. Returns false when the configuration file ends the start, after its
// record; no command is registered then.
bool Load();

// The shutdown: removes the chat command if Load registered it.
void Unload();

// The library's attach: binds the resident library, then starts. Returns false when the start
// failed, after saying why in the log; no exception leaves it.
bool OnLibraryAttach();

// The library's detach. `process_ending`: the process is ending and its other threads are gone
// already.
void OnLibraryDetach(bool process_ending);

}  // namespace cradlebond
