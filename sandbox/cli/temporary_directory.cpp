#include "sandbox/cli/temporary_directory.hpp"

#include <fmt/format.h>

#include <random>
#include <system_error>

namespace sandbox::cli {

TemporaryDirectory::TemporaryDirectory() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  // create_directory is false when the name is taken; another name is tried then.
  do {
    path_ = base / fmt::format("cradlebond-sandbox-{:016x}", random());
  } while (!std::filesystem::create_directory(path_));
}

TemporaryDirectory::~TemporaryDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace sandbox::cli
