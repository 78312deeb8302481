#pragma once

namespace cradlebond {

// The start: the logger, the configuration, then the chat command. Lets the configuration
// reader's exceptions through to its caller.
void Load();

// The stop: removes the chat command registered by Load.
void Unload();

// At the end of the process: empties the process-wide values without giving their storage back,
// so that their release at static destruction makes no call to the game's allocator.
void LeaveValuesToTheSystem();

}  // namespace cradlebond
