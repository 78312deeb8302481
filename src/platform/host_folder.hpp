#pragma once

#include <cstddef>
#include <limits>

namespace cradlebond::platform {

// The longest folder name the live host can hand a plugin (ArkApi::Tools::GetCurrentDir). On
// Windows it writes the name into a buffer of MAX_PATH (260) characters, its terminating zero
// among them, and a longer name comes out cut, naming another folder; a name this long may be
// such a cut. Elsewhere no host cuts it.
#ifdef _WIN32
inline constexpr std::size_t kLongestHostFolder = 260 - 1;
#else
inline constexpr std::size_t kLongestHostFolder = std::numeric_limits<std::size_t>::max();
#endif

}  // namespace cradlebond::platform
