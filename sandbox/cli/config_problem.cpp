#include "sandbox/cli/config_problem.hpp"

#include <cstddef>
#include <fstream>
#include <regex>
#include <string>

namespace sandbox::cli {
namespace {

using nlohmann::json;

constexpr std::size_t kLongestShownValue = 40;

struct SettingKind {
  const char* key;
  json::value_t type;
  const char* wanted;
};

// The four settings in the order the reader takes them.
constexpr SettingKind kSettings[] = {
    {"RequireGroupToImprint", json::value_t::boolean, "true or false"},
    {"AllowedGroup", json::value_t::string, "a text in double quotes, such as \"Breeders\""},
    {"AllowAdultImprinting", json::value_t::boolean, "true or false"},
    {"ImprintCommand", json::value_t::string, "a text in double quotes, such as \"/imprint\""},
};

std::string Shown(const json& value) {
  std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
  if (text.size() > kLongestShownValue) {
    text = text.substr(0, kLongestShownValue) + "...";
  }
  return text;
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Where line `number` (from 1) starts in `text`; npos when the text has fewer lines.
std::size_t LineStart(const std::string& text, std::size_t number) {
  std::size_t start = 0;
  for (std::size_t line = 1; line < number; ++line) {
    start = text.find('\n', start);
    if (start == std::string::npos || ++start == text.size()) {
      return std::string::npos;
    }
  }
  return start;
}

// The line and a mark under the column; tabs stay tabs so that the mark lines up.
void MarkColumn(const std::string& text, std::size_t start, std::size_t number, std::size_t column,
                std::ostream& out) {
  std::string line = text.substr(start, text.find('\n', start) - start);
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  const std::string gutter = "  " + std::to_string(number) + " | ";
  std::string mark;
  for (std::size_t i = 0; i + 1 < column && i < line.size(); ++i) {
    mark += line[i] == '\t' ? '\t' : ' ';
  }
  out << gutter << line << '\n' << std::string(gutter.size() - 2, ' ') << "| " << mark << "^\n";
}

// The mistake people make most: a comma left after the last entry.
bool AfterTrailingComma(const std::string& text, std::size_t at) {
  if (at >= text.size() || (text[at] != '}' && text[at] != ']')) {
    return false;
  }
  const std::size_t before = text.find_last_not_of(" \t\r\n", at == 0 ? 0 : at - 1);
  return at > 0 && before != std::string::npos && text[before] == ',';
}

void PointAtSyntax(const std::filesystem::path& file, const std::string& error, std::ostream& out) {
  static const std::regex position("at line ([0-9]+), column ([0-9]+)");
  std::smatch found;
  if (!std::regex_search(error, found, position)) {
    return;
  }
  const std::string text = Contents(file);
  if (text.empty()) {
    out << "The file is empty. An empty file is not the same as no file: once the file "
           "exists,\nthe plugin needs all four settings from it.\n";
    return;
  }
  const std::size_t number = std::stoul(found[1]);
  const std::size_t column = std::stoul(found[2]);
  const std::size_t start = LineStart(text, number);
  if (start == std::string::npos) {
    out << "The file ends before its JSON is complete.\n";
    return;
  }
  out << "The file is not valid JSON here:\n";
  MarkColumn(text, start, number, column, out);
  if (AfterTrailingComma(text, start + column - 1)) {
    out << "JSON allows no comma after the last entry of an object or a list.\n";
  }
}

void PointAtSettings(const json& document, std::ostream& out) {
  if (!document.is_object()) {
    out << "The file must hold one JSON object with the settings in its \"General\" object; "
           "it holds "
        << Shown(document) << ".\n";
    return;
  }
  const auto general = document.find("General");
  if (general != document.end() && !general->is_object() && !general->is_null()) {
    out << "\"General\" must be an object holding the four settings; the file has "
        << Shown(*general) << ".\n";
    return;
  }
  for (const SettingKind& setting : kSettings) {
    if (general == document.end() || !general->contains(setting.key) ||
        (*general)[setting.key].is_null()) {
      out << "General." << setting.key << " is missing or null; it must be " << setting.wanted
          << ".\n";
    } else if ((*general)[setting.key].type() != setting.type) {
      out << "General." << setting.key << " must be " << setting.wanted << "; the file has "
          << Shown((*general)[setting.key]) << ".\n";
    }
  }
}

}  // namespace

void PointAtProblem(const std::filesystem::path& file, const std::exception& error,
                    const json& document, std::ostream& out) {
  if (dynamic_cast<const json::parse_error*>(&error) != nullptr) {
    PointAtSyntax(file, error.what(), out);
  } else {
    PointAtSettings(document, out);
  }
}

}  // namespace sandbox::cli
