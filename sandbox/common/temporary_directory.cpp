#include "sandbox/common/temporary_directory.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <random>
#include <system_error>
#include <vector>

namespace sandbox {
namespace {

// The directories that still exist. Never destroyed: an exit handler may need it after static
// destruction has begun.
struct Live {
  std::mutex mutex;
  std::vector<std::filesystem::path> paths;
};

Live& LiveDirectories() {
  static Live* const live = [] {
    auto* made = new Live;
    std::atexit(&TemporaryDirectory::RemoveAllNow);
    return made;
  }();
  return *live;
}

}  // namespace

TemporaryDirectory::TemporaryDirectory() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  Live& live = LiveDirectories();
  const std::lock_guard lock(live.mutex);
  // create_directory is false when the name is taken; another name is tried then.
  do {
    path_ = base / fmt::format("cradlebond-sandbox-{:016x}", random());
  } while (!std::filesystem::create_directory(path_));
  live.paths.push_back(path_);
}

TemporaryDirectory::~TemporaryDirectory() {
  Live& live = LiveDirectories();
  const std::lock_guard lock(live.mutex);
  live.paths.erase(std::remove(live.paths.begin(), live.paths.end(), path_), live.paths.end());
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TemporaryDirectory::RemoveAllNow() {
  Live& live = LiveDirectories();
  const std::lock_guard lock(live.mutex);
  for (const std::filesystem::path& path : live.paths) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  live.paths.clear();
}

}  // namespace sandbox
