#pragma once

#include <string_view>

namespace sandbox {

// The sandbox's own definition of the game function with this qualified name, or null.
void* FindGameFunction(std::string_view name);

}  // namespace sandbox
