/*
 * Prints the verdict on one configuration file, as text for a reader or as one line of JSON, and
 * turns it into an exit status. JudgeConfig does the judging; the functions here format the
 * ConfigVerdict it returns, whose optional parts decide which sections appear. Both forms take
 * their problem lines from ProblemLine, so their wording agrees.
 */
#include "sandbox/cli/check_config.hpp"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

#include "sandbox/cli/config_verdict.hpp"
#include "sandbox/cli/settings_explanation.hpp"
#include "sandbox/cli/shown_value.hpp"

namespace sandbox::cli {
namespace {

using nlohmann::ordered_json;

// A value line or the record may be longer than a screen, but not much.
constexpr std::size_t kShownSettingBytes = 200;
constexpr std::size_t kShownRecordBytes = 600;
// Of a long line, the part around the column that a syntax error names.
constexpr std::size_t kMarkedLineContext = 60;

const char* Bool(bool value) { return value ? "true" : "false"; }

// The line and a mark under the column; tabs stay tabs so that the mark lines up. Of a long
// line only the part around the column is shown.
void PrintMarkedLine(const MarkedLine& marked, std::ostream& out) {
  std::size_t first = 0;
  std::size_t column = marked.column;
  std::string line = marked.text;
  std::string before;
  if (column > kMarkedLineContext + 1) {
    // For column 100, `first` is 39: bytes 39 to 158 are shown, and the mark stands 60 places into
    // them, after the three dots.
    first = column - 1 - kMarkedLineContext;
    before = "...";
  }
  // substr throws when `first` lies beyond the line's end; a column just past the last byte is
  // still within bounds.
  std::string shown = line.substr(first, 2 * kMarkedLineContext);
  const std::string after = first + shown.size() < line.size() ? "..." : "";
  const std::string gutter = "  " + std::to_string(marked.number) + " | ";
  std::string mark(before.size(), ' ');
  // One mark character goes out for each byte before the column. A column past the end of the line
  // leaves the mark at its end.
  for (std::size_t i = first; i + 1 < column && i < line.size(); ++i) {
    mark += line[i] == '\t' ? '\t' : ' ';
  }
  // The gutter ends in "| ", so two blanks fewer put the second line's bar under the first one's.
  out << gutter << before << shown << after << '\n'
      << std::string(gutter.size() - 2, ' ') << "| " << mark << "^\n";
}

// The suggestion as the owner would write it, with any long text cut for the screen.
std::string ShownSuggestion(ordered_json suggestion) {
  // The suggestion was passed by value, so the cut touches only this copy; PrintJson gives the
  // texts whole.
  for (auto& [key, value] : suggestion["General"].items()) {
    if (value.is_string() && value.get_ref<const std::string&>().size() > kShownBytes) {
      value = CutText(value.get<std::string>());
    }
  }
  // With this handler, bytes that are not UTF-8 are written as a replacement character instead of
  // making dump throw.
  return suggestion.dump(2, ' ', false, ordered_json::error_handler_t::replace);
}

void PrintText(const ConfigVerdict& verdict, std::ostream& out) {
  if (verdict.settings) {
    const ConfigValues& values = *verdict.settings;
    out << "RequireGroupToImprint: " << Bool(values.RequireGroupToImprint) << '\n'
        << "AllowedGroup: " << QuotedText(values.AllowedGroup, kShownSettingBytes) << '\n'
        << "AllowAdultImprinting: " << Bool(values.AllowAdultImprinting) << '\n'
        << "ImprintCommand: " << QuotedText(values.ImprintCommand, kShownSettingBytes) << '\n';
  }
  for (std::size_t i = 0; i < verdict.problems.size(); ++i) {
    out << ProblemLine(verdict, verdict.problems[i]) << '\n';
    // The marked line belongs to the first problem, the syntax error itself; the notes after it
    // follow below the mark.
    if (i == 0 && verdict.marked) {
      PrintMarkedLine(*verdict.marked, out);
    }
  }
  if (verdict.starts) {
    out << "\nThe plugin would start with this file:\n";
    // Relies on `settings` being set whenever `starts` is true, just as the suggestion below must
    // be there whenever the record is.
    ExplainSettings(*verdict.settings, out);
    out << "On a server the file is ArkApi/Plugins/Cradlebond/config.json below the server's "
           "folder;\nthe plugin reads it once, when it starts.\n";
    return;
  }
  if (!verdict.record) {
    return;
  }
  out << "\nThe plugin would not start with this file. On a server its log would show one "
         "error record,\n  "
      << CutText(*verdict.record, kShownRecordBytes)
      << "\nno chat command would be registered and no group lists fetched; the server runs "
         "on\nwithout the plugin until it is started again with a good file. This one keeps "
         "every\nsetting of the file that can be read:\n"
      << ShownSuggestion(*verdict.suggestion) << '\n';
}

// Absent parts are written as null instead of being left out, so the object has the same keys for
// every verdict.
void PrintJson(const ConfigVerdict& verdict, std::ostream& out) {
  ordered_json settings = nullptr;
  if (verdict.settings) {
    settings = {{"RequireGroupToImprint", verdict.settings->RequireGroupToImprint},
                {"AllowedGroup", verdict.settings->AllowedGroup},
                {"AllowAdultImprinting", verdict.settings->AllowAdultImprinting},
                {"ImprintCommand", verdict.settings->ImprintCommand}};
  }
  // An explicit array, so that no problems gives [] and not null.
  ordered_json problems = ordered_json::array();
  for (const ConfigProblem& problem : verdict.problems) {
    problems.push_back(ProblemLine(verdict, problem));
  }
  const ordered_json object = {
      {"file", verdict.file},
      {"path", verdict.path},
      {"starts", verdict.starts},
      {"settings", settings},
      {"problems", problems},
      {"record", verdict.record ? ordered_json(*verdict.record) : ordered_json(nullptr)},
      {"suggestion", verdict.suggestion ? *verdict.suggestion : ordered_json(nullptr)},
  };
  out << object.dump(-1, ' ', false, ordered_json::error_handler_t::replace) << '\n';
}

}  // namespace

int CheckConfig(const std::string& file, bool json, std::ostream& out) {
  const ConfigVerdict verdict = JudgeConfig(file);
  if (json) {
    PrintJson(verdict, out);
  } else {
    PrintText(verdict, out);
  }
  out << std::flush;
  return verdict.starts ? 0 : 1;
}

}  // namespace sandbox::cli
