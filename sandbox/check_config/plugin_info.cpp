#include "sandbox/check_config/plugin_info.hpp"

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "sandbox/check_config/config_syntax.hpp"
#include "sandbox/check_config/shown_value.hpp"
#include "sandbox/common/file_reading.hpp"
#include "sandbox/platform/host_text.hpp"

namespace sandbox::check_config {
namespace {

// The file names a plugin and its version; one this large is no such file.
constexpr std::size_t kPluginInfoLimit = 64 * 1024;

constexpr const char* kRepairOrRemove =
    "make it valid JSON, or delete it: the host loads the plugin without one";

// A status that fails for another reason, such as a folder that may not be entered, has a type
// other than not_found, so that file goes on to the read and earns a warning instead of passing as
// absent.
bool IsAbsent(const std::string& file) {
  std::error_code error;
  return std::filesystem::status(file, error).type() == std::filesystem::file_type::not_found;
}

}  // namespace

std::vector<ConfigProblem> PluginInfoProblems(const std::string& file) {
  if (IsAbsent(file)) {
    return {};
  }
  std::string reason;
  const std::optional<std::string> text =
      ReadFileBytes(platform::PathFromUtf8(file), reason, kPluginInfoLimit);
  if (!text) {
    return {{std::nullopt, Severity::kWarning,
             "the plugin host reads this file when it loads the plugin, and it cannot be read: " +
                 reason,
             kRepairOrRemove, "", file}};
  }
  try {
    [[maybe_unused]] const nlohmann::json document = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& error) {
    // The host would not load the plugin at all: that fails the check as a file the plugin
    // would not start with does.
    return {{PlaceOfSyntaxError(error.what()), Severity::kError,
             "not valid JSON, so the plugin host would refuse to load the plugin: " +
                 CutText(error.what(), kShownErrorBytes),
             kRepairOrRemove, "", file}};
  }
  return {};
}

}  // namespace sandbox::check_config
