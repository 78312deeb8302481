#pragma once

#include <filesystem>
#include <string>

#include "server_session.hpp"

// A session for driving the real plugin library directly.
class PluginSession : public ServerSession {
 public:
  explicit PluginSession(bool trace = false);

  // Writes the plugin's configuration file.
  void Configure(bool require_group, const std::string& group, bool allow_adults,
                 const std::string& command) const;
  void WriteConfigText(const std::string& text) const;
  bool Load() { return GetSession().Load(PluginPath()); }

  // The text of the one notification the last command produced, or "" when there was not
  // exactly one.
  [[nodiscard]] std::string LastAnswer() const;
};
