#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "sandbox/host/session.hpp"

// A sandbox session in the caller's own process with a server folder of its own: the folder is
// emptied before the session starts and removed after it has ended. Tests, fuzz targets and
// benchmarks build their fixtures on it.
class InProcessHost {
 public:
  // `permissions_library`: the stand-in permissions library the host loads; empty for the
  // sandbox's own.
  InProcessHost(std::filesystem::path server_dir, bool trace,
                std::filesystem::path permissions_library = {});
  ~InProcessHost();
  InProcessHost(const InProcessHost&) = delete;
  InProcessHost& operator=(const InProcessHost&) = delete;

  sandbox::Session& operator*() { return *session_; }
  sandbox::Session* operator->() { return session_.get(); }
  [[nodiscard]] const std::filesystem::path& ServerDir() const { return server_dir_; }

  // A folder of that name with a random suffix under the system's temporary folder.
  static std::filesystem::path FreshFolder(const std::string& prefix);
  // The real plugin library, built beside the running program.
  static std::filesystem::path PluginPath();

 protected:
  [[nodiscard]] sandbox::Session& GetSession() const { return *session_; }

 private:
  std::filesystem::path server_dir_;
  std::unique_ptr<sandbox::Session> session_;
};
