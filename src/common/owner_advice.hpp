#pragma once

namespace cradlebond {

// What an owner can do when the game no longer has a member the plugin needs, the one cause
// that the command's records and the refresh's share.
inline constexpr const char* kGameUpdateAdvice =
    "The game was probably updated: install the Cradlebond release made for this version of the "
    "game.";

}  // namespace cradlebond
