#include "sandbox/cli/check_config.hpp"

#include <exception>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "config/plugin_settings.hpp"
#include "config/read_config.hpp"
#include "sandbox/cli/config_problem.hpp"
#include "sandbox/cli/settings_explanation.hpp"
#include "sandbox/host/fstring_text.hpp"

namespace sandbox::cli {
namespace {

constexpr const char* kGoodFile = R"({
  "General": {
    "RequireGroupToImprint": false,
    "AllowedGroup": "",
    "AllowAdultImprinting": false,
    "ImprintCommand": "/imprint"
  }
})";

std::string Quoted(const FString& text) {
  return nlohmann::json(FStringToUtf8(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const char* Bool(bool value) { return value ? "true" : "false"; }

// The reader passes over a folder and a file it cannot open alike.
bool Readable(const std::filesystem::path& file) {
  std::error_code ignored;
  return !std::filesystem::is_directory(file, ignored) && std::ifstream(file).is_open();
}

void ExplainRefusal(const std::string& reason, std::ostream& notes) {
  notes << "\nThe plugin would not start with this file. On a server its log would show one "
           "error record,\n"
           "  Cradlebond did not start: cannot use the configuration file PATH: "
        << reason
        << "\nno chat command would be registered and no group lists fetched; the server runs "
           "on\nwithout the plugin until it is started again with a good file, such as this one:\n"
        << kGoodFile << '\n';
}

void ExplainStart(const cradlebond::Settings& settings, bool readable, std::ostream& notes) {
  notes << '\n'
        << (readable ? "The plugin would start with this file:\n"
                     : "The plugin would start with its initial values, as on a server without "
                       "the file:\n");
  ExplainSettings(settings, notes);
  notes << "On a server the file is ArkApi/Plugins/Cradlebond/config.json below the server's "
           "folder;\nthe plugin reads it once, when it starts.\n";
}

}  // namespace

int CheckConfig(const std::filesystem::path& file, std::ostream& out, std::ostream& notes) {
  const bool readable = Readable(file);
  if (!readable) {
    notes << "note: " << file.string()
          << " cannot be opened; the plugin starts with its initial values\n";
  }
  cradlebond::Settings settings;
  nlohmann::json document;
  try {
    cradlebond::ReadConfigFrom(file.string(), settings, document);
  } catch (const std::exception& error) {
    out << error.what() << '\n' << std::flush;
    notes << '\n';
    PointAtProblem(file, error, document, notes);
    ExplainRefusal(error.what(), notes);
    return 1;
  }
  out << "RequireGroupToImprint: " << Bool(settings.RequireGroupToImprint) << '\n'
      << "AllowedGroup: " << Quoted(settings.AllowedGroup) << '\n'
      << "AllowAdultImprinting: " << Bool(settings.AllowAdultImprinting) << '\n'
      << "ImprintCommand: " << Quoted(settings.ImprintCommand) << '\n'
      << std::flush;
  ExplainStart(settings, readable, notes);
  return 0;
}

}  // namespace sandbox::cli
