#pragma once

namespace cradlebond {

// The start: the logger, the configuration, then the chat command. Lets the configuration
// reader's exceptions through to its caller.
void Load();

// The stop: removes the chat command registered by Load.
void Unload();

}  // namespace cradlebond
