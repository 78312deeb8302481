#include "config/read_config.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <variant>

#include "host/host_api.hpp"

namespace cradlebond {
namespace {

namespace fs = std::filesystem;

FString GameStringFromUtf8(const std::string& utf8) {
  return FString::FromUnits(ArkApi::Tools::Utf8Decode(utf8));
}

// The lookup starts again at the top of the document for every key, so that a missing
// kSettingsObject reads as null at the first key and each key's error names that key's own
// value.
void ReadSetting(nlohmann::json& document, const Setting& setting, Settings& settings) {
  nlohmann::json& value = document[kSettingsObject][setting.key];
  if (const auto* flag = std::get_if<bool Settings::*>(&setting.field)) {
    settings.** flag = value.get<bool>();
  } else {
    settings.*std::get<FString Settings::*>(setting.field) =
        GameStringFromUtf8(value.get<std::string>());
  }
}

const char* KindOfNonFile(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::fifo:
      return "a FIFO (named pipe)";
    case fs::file_type::socket:
      return "a socket";
    case fs::file_type::block:
    case fs::file_type::character:
      return "a device";
    default:
      return "an unknown kind of file";
  }
}

// What lies at `path`, without opening it; nullopt for a regular file, which may be opened.
std::optional<ConfigReadResult> WhyNotOpened(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  if (status.type() == fs::file_type::not_found) {
    return ConfigReadResult{ConfigFileState::kAbsent, {}};
  }
  if (error) {
    // A symbolic link loop, or a folder on the way that may not be searched.
    return ConfigReadResult{ConfigFileState::kUnreadable, error.message()};
  }
  if (status.type() != fs::file_type::regular) {
    return ConfigReadResult{ConfigFileState::kNotARegularFile, KindOfNonFile(status.type())};
  }
  return std::nullopt;
}

}  // namespace

std::string ConfigFilePath() { return ArkApi::Tools::GetCurrentDir() + kConfigFileSuffix; }

ConfigReadResult ReadConfigFrom(const std::string& path, Settings& settings,
                                nlohmann::json& document) {
  if (std::optional<ConfigReadResult> not_opened = WhyNotOpened(path)) {
    return *not_opened;
  }
  errno = 0;
  std::ifstream file(path);
  if (!file.is_open()) {
    const int reason = errno;
    return {ConfigFileState::kUnreadable, reason != 0 ? std::generic_category().message(reason)
                                                      : std::string("it cannot be opened")};
  }
  file >> document;
  file.close();

  for (const Setting& setting : kSettings) {
    ReadSetting(document, setting, settings);
  }
  return {};
}

}  // namespace cradlebond
