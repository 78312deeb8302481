#include "config/read_config.hpp"

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "host/host_api.hpp"

namespace cradlebond {
namespace {

// Lookups start again at the top of the document for every key, so that a missing "General"
// reads as null at the first key and each key's error names that key's own value.
nlohmann::json& GeneralValue(nlohmann::json& document, const char* key) {
  return document["General"][key];
}

FString GameStringFromUtf8(const std::string& utf8) {
  return FString::FromUnits(ArkApi::Tools::Utf8Decode(utf8));
}

}  // namespace

std::string ConfigFilePath() { return ArkApi::Tools::GetCurrentDir() + kConfigFileSuffix; }

void ReadConfigFrom(const std::string& path, Settings& settings, nlohmann::json& document) {
  // A folder in the file's place cannot be read as a file on any platform; on some it would
  // open and then read as empty text, so it is told apart before opening.
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) {
    return;
  }
  std::ifstream file(path);
  if (!file.is_open()) {
    return;
  }
  file >> document;
  file.close();

  settings.RequireGroupToImprint = GeneralValue(document, "RequireGroupToImprint").get<bool>();
  settings.AllowedGroup =
      GameStringFromUtf8(GeneralValue(document, "AllowedGroup").get<std::string>());
  settings.AllowAdultImprinting = GeneralValue(document, "AllowAdultImprinting").get<bool>();
  settings.ImprintCommand =
      GameStringFromUtf8(GeneralValue(document, "ImprintCommand").get<std::string>());
}

}  // namespace cradlebond
