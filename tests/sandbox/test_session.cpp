/*
 * Gives a test a sandbox session in a randomly named temporary folder, which is made before the
 * session starts and removed after it ends.
 */
#include "test_session.hpp"

#include <fstream>
#include <random>

namespace fs = std::filesystem;

TestSession::TestSession(bool trace)
    : server_dir_(fs::temp_directory_path() /
                  ("cradlebond-sandbox-test-" + std::to_string(std::random_device{}()))) {
  fs::create_directories(server_dir_);
  session_ = std::make_unique<sandbox::Session>(sandbox::SessionOptions{
      .server_dir = server_dir_, .permissions_library = {}, .trace = trace, .note = {}});
}

TestSession::~TestSession() {
  // The session must end before its folder is removed, since it works in it. Errors in the removal
  // are ignored, so that cleaning up cannot throw from a destructor.
  session_.reset();
  std::error_code ignored;
  fs::remove_all(server_dir_, ignored);
}

void TestSession::WriteConfig(const std::string& text) const {
  const fs::path folder = server_dir_ / "ArkApi" / "Plugins" / "Cradlebond";
  fs::create_directories(folder);
  std::ofstream(folder / "config.json", std::ios::binary) << text;
}

std::vector<nlohmann::ordered_json> TestSession::Field(const std::string& kind,
                                                       const std::string& field) const {
  std::vector<nlohmann::ordered_json> values;
  for (const sandbox::Event& event : session_->Events().OfKind(kind)) {
    // An event without the field adds null, so the values stay in step with the events.
    values.push_back(event.value(field, nlohmann::ordered_json()));
  }
  return values;
}

fs::path FakePluginPath() { return FAKE_PLUGIN; }
