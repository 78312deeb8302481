#pragma once

namespace sandbox::platform {

// A library that every process of the platform can load, for testing what a plugin that uses
// the system loader does.
const char* SystemLibraryFileName();

}  // namespace sandbox::platform
