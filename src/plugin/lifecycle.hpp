#pragma once

namespace cradlebond {

// The start: the logger, the configuration, then the chat command, which an empty command word
// leaves unregistered. Lets the configuration reader's exceptions through to its caller.
void Load();

// The stop: removes the chat command if Load registered it.
void Unload();

}  // namespace cradlebond
