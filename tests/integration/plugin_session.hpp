#pragma once

#include <filesystem>
#include <string>

#include "sandbox/host/session.hpp"

// A sandbox session in the test's own process, with a server folder of its own, for driving the
// real plugin library directly.
class PluginSession {
 public:
  explicit PluginSession(bool trace = false);
  ~PluginSession();
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  sandbox::Session& operator*() { return *session_; }
  sandbox::Session* operator->() { return session_.get(); }

  // Writes the plugin's configuration file.
  void Configure(bool require_group, const std::string& group, bool allow_adults,
                 const std::string& command) const;
  void WriteConfigText(const std::string& text) const;
  bool Load() { return session_->Load(PluginPath()); }
  static std::filesystem::path PluginPath();

  // The text of the one notification the last command produced, or "" when there was not
  // exactly one.
  [[nodiscard]] std::string LastAnswer() const;

 private:
  std::filesystem::path server_dir_;
  std::unique_ptr<sandbox::Session> session_;
};
