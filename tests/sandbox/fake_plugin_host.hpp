#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "in_process_host.hpp"

// A sandbox session in the test's process, with a server folder of its own that goes with it.
class FakePluginHost : public InProcessHost {
 public:
  explicit FakePluginHost(bool trace = false);

  // Writes the plugin's configuration file; the fake plugin takes its first line as its word.
  void WriteConfig(const std::string& text) const;
  // The values of one field across the events of one kind, in order.
  [[nodiscard]] std::vector<nlohmann::ordered_json> Field(sandbox::EventKind kind,
                                                          const std::string& field) const;
};

std::filesystem::path FakePluginPath();
