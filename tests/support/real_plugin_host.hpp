#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "in_process_host.hpp"
#include "plugin_config_text.hpp"

// A session for driving the real plugin library directly.
class RealPluginHost : public InProcessHost {
 public:
  explicit RealPluginHost(bool trace = false, std::filesystem::path permissions_library = {});

  // Writes the plugin's configuration file.
  void Configure(const PluginConfig& config) const;
  void WriteConfigText(const std::string& text) const;
  bool Load() { return GetSession().Load(PluginPath()).loaded; }
  // Whether a start that the plugin refuses fails its load too: on Windows DllMain answers the
  // loader with it; elsewhere the library stays loaded, with no command.
#ifdef _WIN32
  static constexpr bool kRefusalFailsTheLoad = true;
#else
  static constexpr bool kRefusalFailsTheLoad = false;
#endif

  // The configuration file's path as the plugin's records name it: the folder as the host gives
  // it, then the plugin's part as the plugin writes it, with "/". On Windows the two parts have
  // different separators (C:\srv/ArkApi/...), so this is not ConfigFile()'s text there.
  [[nodiscard]] std::string ConfigFileInRecords() const;

  // The text of the one notification the last command produced, or "" when there was not
  // exactly one.
  [[nodiscard]] std::string LastAnswer() const;

  // The texts of the log records of `level` ("error", "warning", ...) that reached the host's
  // sinks, in the order written.
  [[nodiscard]] std::vector<std::string> LogTexts(const std::string& level) const;
  // How many of them contain `text`.
  [[nodiscard]] std::size_t CountLogs(const std::string& level, const std::string& text) const;
};
