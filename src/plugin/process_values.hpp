#pragma once

namespace cradlebond {

// At the end of the process: empties the process-wide values without giving their storage back,
// so that their release at static destruction makes no call to the game's allocator.
void LeakValuesAtProcessExit();

}  // namespace cradlebond
