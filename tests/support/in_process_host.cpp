#include "in_process_host.hpp"

#include <cstdio>
#include <cstdlib>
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
  // A chat callback that threw is the plugin's fault or a guard it skipped (the host refuses
  // what the guards should have stopped), whatever the test itself looks at.
  if (const std::uint64_t errors = session_->CallbackErrors(); errors != 0) {
    std::fprintf(stderr, "the plugin's chat callback threw %llu time(s), first: %s\n",
                 static_cast<unsigned long long>(errors), session_->FirstCallbackError().c_str());
    std::abort();
  }
  session_.reset();
  std::error_code ignored;
  fs::remove_all(server_dir_, ignored);
}

fs::path InProcessHost::FreshFolder(const std::string& prefix) {
  return fs::temp_directory_path() / (prefix + std::to_string(std::random_device{}()));
}

fs::path InProcessHost::PluginPath() {
  return sandbox::ExecutableDirectory() / cradlebond::platform::LibraryFileName("Cradlebond");
}
