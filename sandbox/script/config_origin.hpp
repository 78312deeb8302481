#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "sandbox/host/event_log.hpp"

namespace sandbox::script {

// Which of the script's files the configuration file of a temporary server folder is a copy
// of. The plugin's records name the copy, which is gone when the sandbox ends; a record shown
// to a person names the script's file beside it.
class ConfigOrigin {
 public:
  // `server_dir` is the folder the host reports; the plugin names its file below it.
  explicit ConfigOrigin(const std::filesystem::path& server_dir);

  // The configuration file is now a copy of `file`; none: it is no copy of a file (written
  // from a script's text, or removed).
  void Set(std::optional<std::filesystem::path> file);

  // A log event whose record names the copy: with the script's file as a further field,
  // "config_file"; for the transcript, with the script's file in the copy's place.
  [[nodiscard]] Event ForJson(const Event& event) const;
  [[nodiscard]] Event ForTranscript(const Event& event) const;

 private:
  [[nodiscard]] std::optional<std::string> Origin(const Event& event) const;

  std::string copy_;  // the configuration file as the plugin spells its path
  mutable std::mutex mutex_;
  std::optional<std::string> origin_;
};

}  // namespace sandbox::script
