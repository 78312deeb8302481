/*
 * Runs a sandbox session over a temporary folder that is made before the session and removed after
 * it. Configuration goes to disk through the session, so a test writes it before loading the
 * plugin that should read it.
 */
#include "plugin_session.hpp"

#include <nlohmann/json.hpp>
#include <random>
#include <stdexcept>

#include "platform/dynamic_library.hpp"

namespace fs = std::filesystem;

PluginSession::PluginSession(bool trace)
    : server_dir_(fs::temp_directory_path() /
                  ("cradlebond-test-" + std::to_string(std::random_device{}()))) {
  fs::create_directories(server_dir_);
  session_ = std::make_unique<sandbox::Session>(sandbox::SessionOptions{
      .server_dir = server_dir_, .permissions_library = {}, .trace = trace, .note = {}});
}

PluginSession::~PluginSession() {
  // The session was given this folder, so it ends before the folder goes; the error code keeps a
  // failed removal from throwing out of the destructor.
  session_.reset();
  std::error_code ignored;
  fs::remove_all(server_dir_, ignored);
}

void PluginSession::Configure(bool require_group, const std::string& group, bool allow_adults,
                              const std::string& command) const {
  // A list of pairs led by strings becomes a JSON object, here {"General": {...}}, and dump
  // escapes quotes in the values.
  const nlohmann::json config = {{"General",
                                  {{"RequireGroupToImprint", require_group},
                                   {"AllowedGroup", group},
                                   {"AllowAdultImprinting", allow_adults},
                                   {"ImprintCommand", command}}}};
  WriteConfigText(config.dump(2));
}

void PluginSession::WriteConfigText(const std::string& text) const {
  if (!session_->WriteConfig(text)) {
    throw std::runtime_error("cannot write " + session_->ConfigFile().string());
  }
}

fs::path PluginSession::PluginPath() {
  return sandbox::ExecutableDirectory() / platform::LibraryFileName("Cradlebond");
}

std::string PluginSession::LastAnswer() const {
  const std::vector<sandbox::Notification> answers = session_->LastNotifications();
  // A single notification with empty text also gives "".
  return answers.size() == 1 ? answers.front().text : std::string();
}
