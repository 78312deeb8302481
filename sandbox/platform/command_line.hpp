#pragma once

#include <string>
#include <vector>

namespace sandbox::platform {

// The program's arguments in UTF-8, whatever the system's code page could have said of them.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace sandbox::platform
