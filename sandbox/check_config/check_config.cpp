#include "sandbox/check_config/check_config.hpp"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "common/shown_text.hpp"
#include "config/read_config.hpp"
#include "config/settings.hpp"
#include "host/text_units.hpp"
#include "sandbox/check_config/config_verdict.hpp"
#include "sandbox/check_config/plugin_info.hpp"
#include "sandbox/check_config/settings_explanation.hpp"
#include "sandbox/check_config/shown_value.hpp"
#include "sandbox/platform/host_text.hpp"

namespace sandbox::check_config {
namespace {

using nlohmann::ordered_json;

// A value line or the record may be longer than a screen, but not much.
constexpr std::size_t kShownSettingBytes = 200;
constexpr std::size_t kShownRecordBytes = 600;
// Of a long line, the part around the column that a syntax error names.
constexpr std::size_t kMarkedLineContext = 60;
// A tab would move the mark by a width the terminal chooses.
constexpr const char* kShownTab = "    ";

const char* Bool(bool value) { return value ? "true" : "false"; }

// The plugin's file as an owner finds it below a server's folder, and its folder and name there.
std::string ServerConfigPlace() { return std::string(cradlebond::kConfigFileSuffix).substr(1); }
std::string ServerConfigFolder() {
  const std::string place = ServerConfigPlace();
  return place.substr(0, place.rfind('/') + 1);
}
std::string ConfigFileName() { return ServerConfigPlace().substr(ServerConfigFolder().size()); }

// A byte of the line as shown: a control character escaped, as values are, so that a file
// cannot act on the terminal.
std::string ShownByte(char byte) {
  if (byte == '\t') {
    return kShownTab;
  }
  return CutText(std::string_view(&byte, 1));
}

// The line and a mark under the column. Of a long line only the part around the column is shown.
void PrintMarkedLine(const MarkedLine& marked, std::ostream& out) {
  const std::string& line = marked.text;
  const std::size_t column = marked.column;
  const std::size_t first = column > kMarkedLineContext + 1 ? column - 1 - kMarkedLineContext : 0;
  const std::size_t end = std::min(line.size(), first + 2 * kMarkedLineContext);
  std::string shown = first > 0 ? "..." : "";
  std::string mark(shown.size(), ' ');
  for (std::size_t i = first; i < end; ++i) {
    const std::string piece = ShownByte(line[i]);
    shown += piece;
    if (i + 1 < column && !IsUtf8Continuation(line[i])) {
      mark += std::string(piece.size(), ' ');
    }
  }
  const std::string gutter = "  " + std::to_string(marked.number) + " | ";
  out << gutter << shown << (end < line.size() ? "..." : "") << '\n'
      << std::string(gutter.size() - 2, ' ') << "| " << mark << "^\n";
}

// The suggestion as the owner would write it, with any long text cut for the screen.
std::string ShownSuggestion(ordered_json suggestion) {
  for (auto& [name, object] : suggestion.items()) {
    for (auto& [key, value] : object.items()) {
      if (value.is_string() && value.get_ref<const std::string&>().size() > kShownBytes) {
        value = CutText(value.get<std::string>());
      }
    }
  }
  return cradlebond::ShownText(
      suggestion.dump(2, ' ', false, ordered_json::error_handler_t::replace),
      cradlebond::LineFeeds::kKept);
}

void PrintSetting(const std::string& name, const ordered_json& value, std::ostream& out) {
  out << name << ": ";
  if (value.is_boolean()) {
    out << Bool(value.get<bool>());
  } else if (value.is_number()) {
    out << value.dump();
  } else {
    out << QuotedText(value.get_ref<const std::string&>(), kShownSettingBytes);
  }
  out << '\n';
}

// An object's settings are named as the records name them: "Messages.Imprinted".
void PrintSettings(const ConfigValues& values, std::ostream& out) {
  for (const auto& [key, value] : values.by_key.items()) {
    if (!value.is_object()) {
      PrintSetting(key, value, out);
      continue;
    }
    for (const auto& [inner, text] : value.items()) {
      PrintSetting(key + "." + inner, text, out);
    }
  }
}

void PrintRefusal(const ConfigVerdict& verdict, std::ostream& out) {
  out << "\nThe plugin would not start with this file. On a server its log would show one "
         "error record,\n  "
      << CutText(*verdict.record, kShownRecordBytes)
      << "\nno chat command would be registered and no group lists fetched; the server runs "
         "on\nwithout the plugin until it is started again with a good file.";
  if (!verdict.suggestion) {
    out << " Nothing of this file\ncould be read to suggest a good one.\n";
    return;
  }
  out << '\n';
  for (const ConfigProblem& note : verdict.suggestion_notes) {
    out << ProblemLine(verdict, note) << '\n';
  }
  out << (verdict.suggestion_notes.empty() ? "This file" : "Read as these notes say, this file")
      << " keeps every setting of yours that can be read:\n"
      << ShownSuggestion(*verdict.suggestion) << '\n';
}

bool HasProblem(const ConfigVerdict& verdict, Severity severity) {
  return std::any_of(
      verdict.problems.begin(), verdict.problems.end(),
      [severity](const ConfigProblem& problem) { return problem.severity == severity; });
}

void PrintText(const ConfigVerdict& verdict, std::ostream& out) {
  if (verdict.settings) {
    PrintSettings(*verdict.settings, out);
  }
  for (std::size_t i = 0; i < verdict.problems.size(); ++i) {
    out << ProblemLine(verdict, verdict.problems[i]) << '\n';
    if (i == 0 && verdict.marked) {
      PrintMarkedLine(*verdict.marked, out);
    }
  }
  if (verdict.starts) {
    // Only the host's refusal of the plugin's folder is an error beside a file that starts.
    out << (HasProblem(verdict, Severity::kError)
                ? "\nThe plugin host would not load the plugin from this folder (the error above); "
                  "with that\nmended, the plugin would start with this file:\n"
                : "\nThe plugin would start with this file:\n");
    ExplainSettings(*verdict.settings, out);
    out << "On a server the file is " << ServerConfigPlace()
        << " below the server's folder;\nthe plugin reads it once, when it starts.\n";
  } else if (verdict.refused) {
    PrintRefusal(verdict, out);
  }
}

void PrintJson(const ConfigVerdict& verdict, std::ostream& out) {
  const ordered_json settings = verdict.settings ? verdict.settings->by_key : ordered_json(nullptr);
  ordered_json problems = ordered_json::array();
  ordered_json diagnostics = ordered_json::array();
  for (const auto* list : {&verdict.problems, &verdict.suggestion_notes}) {
    for (const ConfigProblem& problem : *list) {
      problems.push_back(ProblemLine(verdict, problem));
      diagnostics.push_back(ProblemObject(verdict, problem));
    }
  }
  const ordered_json object = {
      {"file", verdict.file},
      {"path", verdict.path},
      {"starts", verdict.starts},
      {"settings", settings},
      {"problems", problems},
      {"diagnostics", diagnostics},
      {"record", verdict.record ? ordered_json(*verdict.record) : ordered_json(nullptr)},
      {"suggestion", verdict.suggestion ? *verdict.suggestion : ordered_json(nullptr)},
  };
  out << cradlebond::ShownText(object.dump(-1, ' ', false, ordered_json::error_handler_t::replace))
      << '\n';
}

}  // namespace

namespace {

int Check(const ConfigVerdict& verdict, bool json, bool strict, std::ostream& out) {
  if (json) {
    PrintJson(verdict, out);
  } else {
    PrintText(verdict, out);
  }
  out << std::flush;
  // A file that starts may still stand where the host would not load the plugin.
  const bool fails = !verdict.starts || HasProblem(verdict, Severity::kError) ||
                     (strict && HasProblem(verdict, Severity::kWarning));
  return fails ? 1 : 0;
}

// A file to judge: as given, as a server's record would name it, and, in a server's folder, the
// host's PluginInfo.json beside it, which decides whether the plugin is loaded at all.
struct CheckedFile {
  std::string file;
  std::string path;
  std::string plugin_info = {};
};

// The files in a server's folder, shown with the plugin's part in the separator the folder is
// written in. The path the record names is spelt as the plugin spells it, the folder and then
// its part with slashes ("C:\srv/ArkApi/..." on Windows), so that it is the server's record.
CheckedFile PluginFilesOf(std::string server_dir) {
  while (server_dir.size() > 1 && (server_dir.back() == '/' || server_dir.back() == '\\')) {
    server_dir.pop_back();
  }
  const std::string config = cradlebond::kConfigFileSuffix;
  return {platform::Joined(server_dir, config), AbsolutePath(server_dir) + config,
          platform::Joined(server_dir, "/" + ServerConfigFolder() + kPluginInfoName)};
}

// A folder given as the file is likely the server's, whose file in it the owner means.
bool IsFolder(const std::string& file) {
  std::error_code error;
  return std::filesystem::is_directory(platform::PathFromUtf8(file), error);
}

ConfigVerdict Judge(const CheckedFile& checked) {
  ConfigVerdict verdict = JudgeConfig(checked.file, checked.path);
  if (checked.plugin_info.empty() && IsFolder(checked.file)) {
    verdict.problems.push_back(
        {std::nullopt, Severity::kNote,
         "a server's configuration file is " + ServerConfigPlace() + " below the server's folder",
         "to check the file there, give the server's folder with --server-dir: check-config "
         "--server-dir " +
             checked.file});
  }
  if (!checked.plugin_info.empty()) {
    std::vector<ConfigProblem> more = PluginInfoProblems(checked.plugin_info);
    verdict.problems.insert(verdict.problems.end(), more.begin(), more.end());
  }
  return verdict;
}

}  // namespace

int CheckConfig(const std::string& file, bool json, std::ostream& out, bool strict) {
  return Check(JudgeConfig(file), json, strict, out);
}

int CheckConfigs(const CheckConfigOptions& options, std::ostream& out) {
  std::vector<CheckedFile> files;
  for (const std::string& file : options.files) {
    files.push_back({file, AbsolutePath(file)});
  }
  if (!options.server_dir.empty()) {
    files.push_back(PluginFilesOf(options.server_dir));
  }
  int worst = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (files.size() > 1 && !options.json) {
      out << (i == 0 ? "" : "\n") << "Checking " << ShownName(files[i].file) << '\n';
    }
    worst = std::max(worst, Check(Judge(files[i]), options.json, options.strict, out));
  }
  return worst;
}

int CheckConfigsOrSayWhyNot(const CheckConfigOptions& options, std::ostream& out,
                            std::ostream& errors) {
  try {
    return CheckConfigs(options, out);
  } catch (const std::exception& error) {
    constexpr const char* kWhy = "cradlebond-sandbox check-config: the check could not finish: ";
    try {
      out << std::flush;
    } catch (const std::exception&) {
      // What failed may be this very output; the reason goes to `errors` all the same.
    }
    try {
      errors << kWhy << cradlebond::ShownText(error.what()) << std::endl;
    } catch (const std::exception&) {
      // Showing the reason may need the memory that ran out; the failure is said all the same.
      errors.clear();
      errors << kWhy << "its reason could not be shown" << std::endl;
    }
    return 1;
  }
}

CLI::App& AddCheckConfigCommand(CLI::App& app, CheckConfigOptions& options) {
  CLI::App& check = *app.add_subcommand(
      "check-config",
      "Reads configuration files with the plugin's own reader and says whether the plugin\n"
      "would start with each: the four settings and what they mean for the players, or what\n"
      "is wrong, each point as FILE:LINE:COLUMN:, with the error record a server would log\n"
      "and a good file that keeps every setting that can be read.");
  check.add_option("FILE", options.files, "Configuration files (" + ConfigFileName() + ")");
  check
      .add_option("--server-dir", options.server_dir,
                  "Also check the file the plugin reads in this server's folder,\nDIR/" +
                      ServerConfigPlace() + ", and that the host can read\nthe " + kPluginInfoName +
                      " beside it, if there is one")
      ->type_name("DIR");
  check.add_flag("--json", options.json,
                 "Each verdict as one JSON object a line: file, path, starts, settings,\n"
                 "problems, diagnostics, record, suggestion");
  check.add_flag("--strict", options.strict, "A warning fails the check too (exit status 1)");
  check.set_version_flag("--version", std::string("cradlebond-sandbox ") + CRADLEBOND_VERSION,
                         "Print the version and exit");
  check.footer(
      "Exit status: 0 when the plugin would start with every file, 1 when it would not with\n"
      "one of them, or one does not exist or is not a regular file (with --strict, also when\n"
      "one has a warning), 2 when the command line is wrong. On a server the file is\n" +
      ServerConfigPlace() + " below the server's folder.");
  check.callback([&options] {
    if (options.files.empty() && options.server_dir.empty()) {
      throw CLI::RequiredError("FILE or --server-dir");
    }
  });
  return check;
}

}  // namespace sandbox::check_config
