#include "sandbox/cli/check_config.hpp"

#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>

#include "config/plugin_settings.hpp"
#include "config/read_config.hpp"
#include "sandbox/host/fstring_text.hpp"

namespace sandbox::cli {
namespace {

std::string Quoted(const FString& text) {
  return nlohmann::json(FStringToUtf8(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const char* Bool(bool value) { return value ? "true" : "false"; }

}  // namespace

int CheckConfig(const std::filesystem::path& file, std::ostream& out, std::ostream& notes) {
  if (!std::ifstream(file)) {
    notes << "note: " << file.string()
          << " cannot be opened; the plugin starts with its initial values\n";
  }
  cradlebond::Settings settings;
  nlohmann::json document;
  try {
    cradlebond::ReadConfigFrom(file.string(), settings, document);
  } catch (const std::exception& error) {
    out << error.what() << '\n';
    return 1;
  }
  out << "RequireGroupToImprint: " << Bool(settings.RequireGroupToImprint) << '\n'
      << "AllowedGroup: " << Quoted(settings.AllowedGroup) << '\n'
      << "AllowAdultImprinting: " << Bool(settings.AllowAdultImprinting) << '\n'
      << "ImprintCommand: " << Quoted(settings.ImprintCommand) << '\n';
  return 0;
}

}  // namespace sandbox::cli
