#include "in_process_host.hpp"

#include <random>
#include <system_error>

#include "platform/dynamic_library.hpp"

namespace fs = std::filesystem;

InProcessHost::InProcessHost(fs::path server_dir, bool trace, fs::path permissions_library)
    : server_dir_(std::move(server_dir)) {
  std::error_code ignored;
  fs::remove_all(server_dir_, ignored);
  fs::create_directories(server_dir_);
  session_ = std::make_unique<sandbox::Session>(
      sandbox::SessionOptions{.server_dir = server_dir_,
                              .permissions_library = std::move(permissions_library),
                              .trace = trace,
                              .note = {}});
}

InProcessHost::~InProcessHost() {
  session_.reset();
  std::error_code ignored;
  fs::remove_all(server_dir_, ignored);
}

fs::path InProcessHost::FreshFolder(const std::string& prefix) {
  return fs::temp_directory_path() / (prefix + std::to_string(std::random_device{}()));
}

fs::path InProcessHost::PluginPath() {
  return sandbox::ExecutableDirectory() / platform::LibraryFileName("Cradlebond");
}
