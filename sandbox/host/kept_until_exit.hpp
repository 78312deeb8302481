#pragma once

#include <memory>

namespace sandbox {

// Some objects the host holds must never be destroyed: a plugin's callable whose destructor
// lives in a library that may have been unloaded would crash the process. They are handed here
// instead of being dropped, and stay reachable until the process ends, so that a leak checker
// counts them as what they are: kept on purpose, not lost.
void KeepAddressUntilExit(const void* object);

template <class T>
void KeepUntilExit(std::unique_ptr<T> object) {
  KeepAddressUntilExit(object.release());
}

}  // namespace sandbox
