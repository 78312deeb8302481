#include "config/read_config.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "host/host_api.hpp"

namespace cradlebond {
namespace {

namespace fs = std::filesystem;

// Lookups start again at the top of the document for every key, so that a missing "General"
// reads as null at the first key and each key's error names that key's own value.
nlohmann::json& GeneralValue(nlohmann::json& document, const char* key) {
  return document["General"][key];
}

FString GameStringFromUtf8(const std::string& utf8) {
  return FString::FromUnits(ArkApi::Tools::Utf8Decode(utf8));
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

  settings.RequireGroupToImprint = GeneralValue(document, "RequireGroupToImprint").get<bool>();
  settings.AllowedGroup =
      GameStringFromUtf8(GeneralValue(document, "AllowedGroup").get<std::string>());
  settings.AllowAdultImprinting = GeneralValue(document, "AllowAdultImprinting").get<bool>();
  settings.ImprintCommand =
      GameStringFromUtf8(GeneralValue(document, "ImprintCommand").get<std::string>());
  return {};
}

}  // namespace cradlebond
