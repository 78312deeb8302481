#include "bench/bench_session.hpp"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "platform/dynamic_library.hpp"

namespace fs = std::filesystem;

namespace bench {
namespace {

constexpr std::int64_t kFirstRefreshMicroseconds = 60'000'000;

}  // namespace

BenchSession::BenchSession(bool trace)
    : server_dir_(fs::temp_directory_path() /
                  ("cradlebond-bench-" + std::to_string(std::random_device{}()))) {
  fs::create_directories(server_dir_);
  session_ = std::make_unique<sandbox::Session>(sandbox::SessionOptions{
      .server_dir = server_dir_, .permissions_library = {}, .trace = trace, .note = {}});
  const nlohmann::json config = {{"General",
                                  {{"RequireGroupToImprint", true},
                                   {"AllowedGroup", "Breeders"},
                                   {"AllowAdultImprinting", false},
                                   {"ImprintCommand", "/imprint"}}}};
  if (!session_->WriteConfig(config.dump(2))) {
    std::fprintf(stderr, "cannot write %s\n", session_->ConfigFile().c_str());
    std::abort();
  }
}

BenchSession::~BenchSession() {
  session_.reset();
  std::error_code ignored;
  fs::remove_all(server_dir_, ignored);
}

void BenchSession::Load() {
  const fs::path plugin = sandbox::ExecutableDirectory() / platform::LibraryFileName("Cradlebond");
  if (!session_->Load(plugin)) {
    std::fprintf(stderr, "cannot load the plugin %s\n", plugin.c_str());
    std::abort();
  }
}

void BenchSession::AwaitFirstRefresh() { session_->Wait(kFirstRefreshMicroseconds); }

}  // namespace bench
