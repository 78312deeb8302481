#include "sandbox/host/kept_until_exit.hpp"

#include <mutex>
#include <vector>

namespace sandbox {
namespace {

struct KeptObjects {
  std::mutex mutex;
  std::vector<const void*> addresses;
};

KeptObjects& Kept() {
  // Never destroyed, so that what it holds stays reachable through process exit.
  static auto* kept = new KeptObjects();
  return *kept;
}

}  // namespace

void KeepAddressUntilExit(const void* object) {
  if (object == nullptr) {
    return;
  }
  KeptObjects& kept = Kept();
  const std::lock_guard lock(kept.mutex);
  kept.addresses.push_back(object);
}

}  // namespace sandbox
