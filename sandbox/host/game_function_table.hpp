#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sandbox {

// The sandbox's own definition of the game function with this qualified name, or null.
void* FindGameFunction(std::string_view name);
// The qualified names of every game function the sandbox defines.
std::vector<std::string> GameFunctionNames();

}  // namespace sandbox
