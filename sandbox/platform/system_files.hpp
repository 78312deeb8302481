#pragma once

#include <filesystem>

namespace sandbox::platform {

// The running program's own file; empty if the system cannot tell.
std::filesystem::path ExecutablePath();

// A library that every process of the platform can load, for testing what a plugin that uses
// the system loader does.
const char* SystemLibraryFileName();

}  // namespace sandbox::platform
