#pragma once

namespace cradlebond {

// The start: the logger, the configuration, then the chat command, which an empty command word
// leaves unregistered. Lets the configuration reader's exceptions through to its caller.
void Load();

// The stop: removes the chat command if Load registered it.
void Unload();

// At the end of the process: empties the process-wide values without giving their storage back,
// so that their release at static destruction makes no call to the game's allocator.
void LeaveValuesToTheSystem();

}  // namespace cradlebond
