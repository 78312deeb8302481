#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sandbox/host/session.hpp"

// A sandbox session in the test's process, with a server folder of its own that goes with it.
class TestSession {
 public:
  explicit TestSession(bool trace = false);
  ~TestSession();
  TestSession(const TestSession&) = delete;
  TestSession& operator=(const TestSession&) = delete;

  sandbox::Session& operator*() { return *session_; }
  sandbox::Session* operator->() { return session_.get(); }

  // Writes the plugin's configuration file; the fake plugin takes its first line as its word.
  void WriteConfig(const std::string& text) const;
  [[nodiscard]] const std::filesystem::path& ServerDir() const { return server_dir_; }
  // The values of one field across the events of one kind, in order.
  [[nodiscard]] std::vector<nlohmann::ordered_json> Field(const std::string& kind,
                                                          const std::string& field) const;

 private:
  std::filesystem::path server_dir_;
  std::unique_ptr<sandbox::Session> session_;
};

std::filesystem::path FakePluginPath();
